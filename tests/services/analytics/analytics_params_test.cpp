// Event parameters against a plain list of name/value pairs: the same entries
// in the same order after every change, and every lookup answering as a
// search of that list would, also for names that look alike (same length,
// same first and last letters) and the empty name.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "AnalyticsTestSupport.h"
#include "services/analytics/AnalyticsParams.h"
#include "services/analytics/AnalyticsTools.h"

namespace {
using lm::AnalyticsParams;
using lm::AnalyticsValue;
using Model = std::vector<std::pair<std::string, AnalyticsValue>>;

// Names that share their length and first and last letters, names that do
// not, and the empty one.
const std::vector<std::string> kNames = {"axb", "ayb", "azb", "level", "lovel", "style", "", "level_id", "levelxid"};

// The four kinds of change a scripted step can make. AppendAbsent is used only for a name that is
// not in the map yet, because its list version appends without looking.
enum class Op { Set, TryAdd, AppendAbsent, Erase };

struct Step {
    Op op;
    std::string name;
    AnalyticsValue value;
};

// A linear scan that gives the first match, or null when the name is missing. The pointer goes
// into the list, so it holds only until the next change to it.
const AnalyticsValue* FindIn(const Model& m, const std::string& name) {
    for (const auto& e : m)
        if (e.first == name) return &e.second;
    return nullptr;
}

// Makes the step's change on the plain list, which serves as the expected result. The search runs
// once at the top, and each kind of change then decides what a hit or a miss means.
void Apply(Model& m, const Step& s) {
    auto it = std::find_if(m.begin(), m.end(), [&](const auto& e) { return e.first == s.name; });
    switch (s.op) {
        case Op::Set:
            // Overwriting in place keeps the entry's position. Step 4 sets "axb" to 1.5 while it
            // is first, and it must still be first afterwards.
            if (it != m.end())
                it->second = s.value;
            else
                m.emplace_back(s.name, s.value);
            break;
        case Op::TryAdd:
            if (it == m.end()) m.emplace_back(s.name, s.value);
            break;
        // Nothing is checked here, so a script step with a name already listed would put it in the
        // list twice. The script uses this for "axb" on an empty map and for "level" before it
        // exists.
        case Op::AppendAbsent: m.emplace_back(s.name, s.value); break;
        case Op::Erase:
            if (it != m.end()) m.erase(it);
            break;
    }
}

// Compares the whole list first, then asks for every name in kNames, absent ones included, so that
// a stale lookup left by an erase shows up. A failing ASSERT leaves only this function, and the
// calling test goes on.
void ExpectSame(const AnalyticsParams& p, const Model& m, std::size_t step) {
    ASSERT_EQ(p.Entries(), m) << "after step " << step;
    for (const auto& name : kNames) {
        const AnalyticsValue* expected = FindIn(m, name);
        const AnalyticsValue* found = p.Find(name);
        // This has to be an ASSERT, because the comparison below dereferences the found pointer
        // whenever the list has the name.
        ASSERT_EQ(found != nullptr, expected != nullptr) << "'" << name << "' after step " << step;
        if (expected) {
            EXPECT_EQ(*found, *expected) << "'" << name << "' after step " << step;
        }
        EXPECT_EQ(p.Contains(name), expected != nullptr) << "'" << name << "' after step " << step;
    }
}

TEST(AnalyticsParams, ChangesAndLookupsMatchAPlainListOfEntries) {
    // The order matters. After step 8 the list is "axb", "azb", "", "ayb": erasing "ayb" closed
    // its gap and adding it again put it last. Step 20 empties the map, and step 21 shows that it
    // still takes entries.
    const std::vector<Step> steps = {
        {Op::AppendAbsent, "axb", std::int32_t{1}},
        {Op::Set, "ayb", std::string("two")},        // looks like "axb"
        {Op::TryAdd, "axb", std::int32_t{9}},        // present: nothing changes
        {Op::TryAdd, "azb", true},
        {Op::Set, "axb", 1.5},                       // replaced where it stands
        {Op::Set, "", AnalyticsValue()},             // the empty name
        {Op::Erase, "ayb", {}},                      // its look-alikes stay found
        {Op::Erase, "ayb", {}},                      // already gone
        {Op::TryAdd, "ayb", std::int64_t{3}},        // back, now at the end
        {Op::AppendAbsent, "level", 2.5f},
        {Op::Set, "lovel", std::string("x")},
        {Op::Erase, "level", {}},
        {Op::Set, "level", std::int32_t{4}},
        {Op::Erase, "axb", {}},
        {Op::Erase, "azb", {}},
        {Op::Erase, "", {}},
        {Op::TryAdd, "level_id", std::string("12")},
        {Op::Erase, "ayb", {}},
        {Op::Erase, "lovel", {}},
        {Op::Erase, "level", {}},
        {Op::Erase, "level_id", {}},                 // empty again
        {Op::Set, "levelxid", std::int32_t{7}},
    };
    AnalyticsParams p;
    Model m;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        switch (s.op) {
            case Op::Set: p.Set(s.name, s.value); break;
            // The expected answer comes from the list as it stood before this step, so the list
            // may only be changed after the switch. For Erase the same holds with the opposite
            // condition.
            case Op::TryAdd: EXPECT_EQ(p.TryAdd(s.name, s.value), FindIn(m, s.name) == nullptr) << i; break;
            case Op::AppendAbsent: p.AppendAbsent(s.name, AnalyticsValue(s.value)); break;
            case Op::Erase: EXPECT_EQ(p.Erase(s.name), FindIn(m, s.name) != nullptr) << i; break;
        }
        Apply(m, s);
        ExpectSame(p, m, i);
    }
}

TEST(AnalyticsParams, AListedNameGivenAgainKeepsItsPlaceWithTheLaterValue) {
    // Five pairs become three entries. "axb" keeps place 0 and takes 3, and the empty name keeps
    // its place and takes 5. Plain int literals are expected to be stored as std::int32_t.
    const AnalyticsParams p{{"axb", 1}, {"ayb", 2}, {"axb", 3}, {"", 4}, {"", 5}};
    ExpectSame(p, Model{{"axb", std::int32_t{3}}, {"ayb", std::int32_t{2}}, {"", std::int32_t{5}}}, 0);
}

TEST(AnalyticsParams, CopiesAndMovesCarryTheirEntriesAndLeaveAMovedMapEmpty) {
    AnalyticsParams source{{"axb", 1}, {"level", std::string("L")}};
    // This is a copy of the list, not a reference, so it still holds the original entries once the
    // source has been moved from.
    const Model entries = source.Entries();

    AnalyticsParams copy = source;
    ExpectSame(copy, entries, 0);
    ExpectSame(source, entries, 0);

    AnalyticsParams moved = std::move(source);
    ExpectSame(moved, entries, 1);
    ExpectSame(source, Model{}, 1);  // NOLINT(bugprone-use-after-move): a moved map is empty and usable
    // A true answer shows that the moved-from map has forgotten "axb" in its lookup as well as in
    // its list.
    EXPECT_TRUE(source.TryAdd("axb", 2));
    ExpectSame(source, Model{{"axb", std::int32_t{2}}}, 2);

    // The target starts with an entry of its own. "ayb" is among the names ExpectSame looks up, so
    // a leftover from before the assignment would be noticed.
    AnalyticsParams assigned{{"ayb", 5}};
    assigned = std::move(moved);
    ExpectSame(assigned, entries, 3);
    ExpectSame(moved, Model{}, 3);  // NOLINT(bugprone-use-after-move)

    // Taking the entries empties the map like a move does, and the Set that follows checks that it
    // can be filled again.
    auto taken = assigned.TakeEntries();
    EXPECT_EQ(taken, entries);
    ExpectSame(assigned, Model{}, 4);
    assigned.Set("axb", 6);
    ExpectSame(assigned, Model{{"axb", std::int32_t{6}}}, 5);
}

struct SplitCase {
    std::string label;
    AnalyticsParams in;
    std::size_t maxLength;
    AnalyticsParams out;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SplitCase. Failures then show the label instead of the raw bytes of the case.
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.label; }

std::string Repeat(const std::string& piece, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += piece;
    return s;
}

class LengthCheck : public ::testing::TestWithParam<SplitCase> {};

TEST_P(LengthCheck, SplitsOnlyTextsOfMoreCharactersThanTheLimit) {
    // The parameter is const and shared, while ValidateParametersLength changes its argument, so
    // each run works on a copy.
    AnalyticsParams p = GetParam().in;
    lm::AnalyticsTools::ValidateParametersLength(p, GetParam().maxLength);
    EXPECT_EQ(p, GetParam().out);
    // Asks for each expected name through the lookup too, so that the new pieces can be found by
    // name and are not merely present in the list.
    for (const auto& [name, value] : GetParam().out) EXPECT_TRUE(p.Contains(name)) << name;
}

// The limit counts characters, not bytes: five two-byte letters are 10 bytes and are cut after 8,
// giving four letters and one. In the last case "abcdef" gives "abcd" and "ef"; "ef" overwrites
// the 7 of "w_1" at place 0, and "w_0" stands where "w" was.
INSTANTIATE_TEST_SUITE_P(
    AnalyticsParams, LengthCheck,
    ::testing::Values(
        SplitCase{"two-byte letters at the limit stay whole",
                  {{"word", Repeat("\xc3\xa4", 4)}, {"n", 1}}, 4, {{"word", Repeat("\xc3\xa4", 4)}, {"n", 1}}},
        SplitCase{"one two-byte letter over the limit splits",
                  {{"word", Repeat("\xc3\xa4", 5)}, {"n", 1}}, 4,
                  {{"word_0", Repeat("\xc3\xa4", 4)}, {"word_1", "\xc3\xa4"}, {"n", 1}}},
        SplitCase{"texts other than the long one keep their values and places",
                  {{"a", "abcd"}, {"b", "abcdefghij"}, {"c", 2.5}, {"d", ""}}, 4,
                  {{"a", "abcd"}, {"b_0", "abcd"}, {"b_1", "efgh"}, {"b_2", "ij"}, {"c", 2.5}, {"d", ""}}},
        SplitCase{"a piece named like an earlier parameter replaces it where it stands",
                  {{"w_1", 7}, {"w", "abcdef"}}, 4, {{"w_1", "ef"}, {"w_0", "abcd"}}}));

}  // namespace
