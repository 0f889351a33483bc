// Random picks, shuffles, the index-based any test and the map and stack edits.
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <map>
#include <set>
#include <stack>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "runtime/extensions/IEnumerableExtensions.h"

using lm::IEnumerableExtensions;

namespace {
// Checks random draws, shuffles, the index-based any test and the container edits against small
// literal inputs. Tests that draw seed engine::Random first, so their results repeat from run to
// run. Outputs in random order are checked twice: sorted, to show that no item was lost or added,
// and gathered in a set over many rounds, to show that the order or pick varies. Contents takes
// its stack by value, so popping it empties only the copy and the caller's stack can still be
// used.
std::vector<int> Contents(std::stack<int> s) {  // top first
    std::vector<int> out;
    for (; !s.empty(); s.pop()) out.push_back(s.top());
    return out;
}

// A map that keeps insertion order, to see the order ShuffleDictionary builds.
struct OrderedMap {
    using key_type = std::string;
    using mapped_type = int;
    std::vector<std::pair<std::string, int>> items;
    auto begin() const { return items.begin(); }
    auto end() const { return items.end(); }
    // Linear search for the first pair with the key; end() when there is none.
    auto find(const std::string& k) const {
        return std::find_if(items.begin(), items.end(), [&](const auto& p) { return p.first == k; });
    }
    // Appends without looking for the key, so a duplicate goes in unnoticed. The exception
    // expected from AddRange therefore can't come from this type.
    void emplace(std::string k, int v) { items.emplace_back(std::move(k), v); }
    void clear() { items.clear(); }
};
}  // namespace

TEST(IntRandom, StaysInRangeAndRejectsReversedBounds) {
    engine::Random::Seed(7);
    std::set<int> seen;
    // 400 draws over five possible values leave practically no chance of missing one, which the
    // exact set comparison below depends on.
    for (int i = 0; i < 400; ++i) {
        int v = IEnumerableExtensions::IntRandom(-2, 3);
        // A fatal check, so the loop stops at the first value out of range.
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
    // With equal bounds the half-open range is empty; the bound itself comes back instead of an
    // error.
    EXPECT_EQ(IEnumerableExtensions::IntRandom(5, 5), 5);
    EXPECT_THROW(IEnumerableExtensions::IntRandom(5, 4), std::invalid_argument);
}

TEST(IntRandom, DrawsFromTheEngineSource) {
    engine::Random::Seed(99);
    std::vector<int> a;
    for (int i = 0; i < 10; ++i) a.push_back(IEnumerableExtensions::IntRandom(0, 1000));
    // The same seed restarts the sequence. The lists agree only if each IntRandom call yields what
    // Range would for the same bounds at the same point.
    engine::Random::Seed(99);
    std::vector<int> b;
    for (int i = 0; i < 10; ++i) b.push_back(engine::Random::Range(0, 1000));
    EXPECT_EQ(a, b);
}

TEST(AnyFor, Table) {
    const std::vector<int> items{4, 7, 9};
    int calls = 0;
    // Counts its calls to show how far the walk went. The remainder test suits only non-negative
    // values: -3 % 2 is -1, not 1.
    auto isOdd = [&calls](const int& v) {
        ++calls;
        return v % 2 == 1;
    };
    // The container type is spelled out because nullptr gives the compiler nothing to deduce it
    // from.
    EXPECT_FALSE(IEnumerableExtensions::AnyFor<std::vector<int>>(nullptr, isOdd));
    const std::vector<int> empty;
    EXPECT_FALSE(IEnumerableExtensions::AnyFor(&empty, isOdd));
    // An empty std::function throws when called, so the answer must come without calling it.
    EXPECT_FALSE(IEnumerableExtensions::AnyFor(&items, std::function<bool(const int&)>{}));
    calls = 0;
    EXPECT_TRUE(IEnumerableExtensions::AnyFor(&items, isOdd));
    // 4 is even and 7 is odd, so the walk ends there and 9 is not tested.
    EXPECT_EQ(calls, 2) << "stops at the first match";
    EXPECT_FALSE(IEnumerableExtensions::AnyFor(&items, [](const int& v) { return v > 10; }));
}

TEST(AnyFor, ReadsTheLengthBeforeEachTest) {
    std::vector<int> items{1, 2};
    bool grew = false;
    const bool found = IEnumerableExtensions::AnyFor(&items, [&](const int& v) {
        // Copied before push_back, because v refers into items and a reallocation would leave it
        // dangling.
        const int value = v;
        if (!grew) {
            grew = true;
            items.push_back(42);  // may move the data; the next test indexes afresh
        }
        return value == 42;
    });
    // 1 and 2 don't match. 42 sits at index 2, which is reached only if the length is read again
    // after growing from 2 to 3.
    EXPECT_TRUE(found);
}

TEST(GetShuffled, KeepsEveryItemAndLeavesTheInput) {
    engine::Random::Seed(3);
    // Already sorted, so the sorted output can be compared with it directly; the repeated 2 and 3
    // would reveal a dropped or doubled copy.
    const std::vector<int> input{1, 2, 2, 3, 3, 3, 4};
    auto out = IEnumerableExtensions::GetShuffled(input);
    static_assert(std::is_same_v<decltype(out), std::vector<int>>);
    EXPECT_EQ(input, (std::vector<int>{1, 2, 2, 3, 3, 3, 4}));
    auto sorted = out;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, input);

    EXPECT_TRUE(IEnumerableExtensions::GetShuffled(std::vector<int>{}).empty());
    EXPECT_EQ(IEnumerableExtensions::GetShuffled(std::vector<std::string>{"a"}), std::vector<std::string>{"a"});

    // Any other sequence comes back as a vector.
    const std::list<int> seq{5, 6, 7};
    auto fromList = IEnumerableExtensions::GetShuffled(seq);
    static_assert(std::is_same_v<decltype(fromList), std::vector<int>>);
    // std::sort needs random access, which the vector has and the source list lacks.
    std::sort(fromList.begin(), fromList.end());
    EXPECT_EQ(fromList, (std::vector<int>{5, 6, 7}));
}

TEST(GetShuffled, EveryOrderOfThreeItemsAppears) {
    engine::Random::Seed(11);
    std::set<std::vector<int>> orders;
    for (int i = 0; i < 300; ++i) orders.insert(IEnumerableExtensions::GetShuffled(std::vector<int>{1, 2, 3}));
    // Three distinct items have 3 * 2 * 1 = 6 orders, and the set keeps each order once.
    EXPECT_EQ(orders.size(), 6u);
}

TEST(GetRandom, Table) {
    engine::Random::Seed(5);
    // An empty collection yields the default value of its item type: an empty string here, 0 for
    // int below.
    EXPECT_EQ(IEnumerableExtensions::GetRandom(std::vector<std::string>{}), "");
    EXPECT_EQ(IEnumerableExtensions::GetRandom(std::vector<int>{}), 0);
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) seen.insert(IEnumerableExtensions::GetRandom(std::list<int>{10, 20, 30}));
    EXPECT_EQ(seen, (std::set<int>{10, 20, 30}));
}

TEST(GetRandomWithExclusions, Table) {
    engine::Random::Seed(8);
    struct Case {
        const char* name;
        std::vector<int> items;
        std::vector<int> excluded;
        std::set<int> allowed;  // empty: the default value
    };
    const std::vector<Case> cases{
        {"nothing excluded", {1, 2, 3}, {}, {1, 2, 3}},
        {"one excluded", {1, 2, 3}, {2}, {1, 3}},
        {"all but one excluded", {1, 2, 3}, {1, 3}, {2}},
        {"as many excluded as items", {1, 2, 3}, {1, 2, 3}, {}},
        // Counts differ, yet no item is left: the draw must not go on forever.
        {"repeated items all excluded", {1, 1, 2}, {1, 2}, {}},
        {"more excluded than distinct items", {4, 4, 4}, {4, 9}, {}},
        {"empty collection", {}, {}, {}},
    };
    for (const auto& c : cases) {
        // One draw could miss a forbidden value by luck, so each row is drawn 50 times.
        for (int i = 0; i < 50; ++i) {
            const int got = IEnumerableExtensions::GetRandom(c.items, c.excluded);
            // No row contains 0 among its items, so a result of 0 can't be mistaken for a real
            // pick.
            if (c.allowed.empty())
                ASSERT_EQ(got, 0) << c.name;
            else
                ASSERT_TRUE(c.allowed.count(got)) << c.name << ": " << got;
        }
    }
}

TEST(StackEdits, RemoveAndReplaceKeepTheOrder) {
    std::stack<int> s;
    for (int v : {3, 1, 2, 1}) s.push(v);  // top first: 1, 2, 1, 3
    IEnumerableExtensions::RemoveElement(s, 1);
    // Both 1s go, not just the upper one, and 2 stays above 3.
    EXPECT_EQ(Contents(s), (std::vector<int>{2, 3}));

    std::stack<int> r;
    for (int v : {3, 1, 2, 1}) r.push(v);
    IEnumerableExtensions::ReplaceElement(r, 1, 9);
    EXPECT_EQ(Contents(r), (std::vector<int>{9, 2, 9, 3}));
}

TEST(MapEdits, AddRangeStopsAtADuplicateKeepingWhatWasAdded) {
    OrderedMap target;
    target.emplace("b", 0);
    OrderedMap more;
    more.emplace("a", 1);
    more.emplace("b", 2);
    more.emplace("c", 3);
    EXPECT_THROW(IEnumerableExtensions::AddRange(target, more), std::invalid_argument);
    // "a" is added, "b" is found to exist and throws, "c" is not reached: the original "b" plus
    // "a" makes two.
    ASSERT_EQ(target.items.size(), 2u);
    EXPECT_EQ(target.items[1], (std::pair<std::string, int>{"a", 1}));
    // The existing value stays 0 and isn't overwritten by the 2 from the source.
    EXPECT_EQ(target.find("b")->second, 0);
}

TEST(MapEdits, ShuffleDictionaryKeepsThePairsInANewOrder) {
    engine::Random::Seed(21);
    OrderedMap map;
    for (int i = 0; i < 6; ++i) map.emplace(std::string(1, static_cast<char>('a' + i)), i);
    std::set<std::vector<std::pair<std::string, int>>> orders;
    for (int i = 0; i < 20; ++i) {
        OrderedMap out = IEnumerableExtensions::ShuffleDictionary(map);
        auto sorted = out.items;
        std::sort(sorted.begin(), sorted.end());
        // The source was filled in key order, a to f, so the sorted pairs must equal it exactly.
        ASSERT_EQ(sorted, map.items);
        orders.insert(out.items);
    }
    // Six pairs have 720 orders, so twenty shuffles that all agree would mean nothing is being
    // shuffled.
    EXPECT_GT(orders.size(), 1u);
    EXPECT_EQ(map.items.front().first, "a") << "the input is unchanged";
}

TEST(MapEdits, ShuffleDictionaryValuesPermutesValuesUnderTheSameKeys) {
    engine::Random::Seed(4);
    std::map<std::string, int> map{{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}};
    std::set<std::vector<int>> seen;
    for (int i = 0; i < 30; ++i) {
        // Works in place, so each round shuffles the result of the round before.
        IEnumerableExtensions::ShuffleDictionaryValues(map);
        std::vector<std::string> keys;
        std::vector<int> values;
        for (auto& [k, v] : map) {
            keys.push_back(k);
            values.push_back(v);
        }
        // std::map iterates in key order, so values[i] belongs to the i-th key and a new
        // arrangement shows up in values alone.
        ASSERT_EQ(keys, (std::vector<std::string>{"a", "b", "c", "d"}));
        auto sorted = values;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, (std::vector<int>{1, 2, 3, 4}));
        seen.insert(values);
    }
    EXPECT_GT(seen.size(), 1u);
}
