// The tcf program: it reads the IAB library's strings as the library does,
// tells what the consent platform would store for them, and refuses what the
// codec refuses.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/json/Json.h"
#include "support/TestEnv.h"
#include "tools/ToolTest.h"

namespace {

using lmtest::ShellQuote;

lmtest::CommandResult Tcf(const std::string& args, const lmtest::TempDir& dir) {
    return lmtest::RunTool("tcf", args, dir, lmtest::SourceDir());
}

// A missing or malformed fixture gives an empty object, so the caller fails on its "made" check
// instead of reading an empty optional.
engine::Json Library() {
    auto j = engine::ParseJson(
        lmtest::ReadFile(lmtest::SourceDir() + "/tests/engine/sdk/tcf/fixtures/library.json"));
    return j && j->is_object() ? *j : engine::Json::object();
}

// What the tool should report for one string: granted ads purposes, whether that is all ten, and
// the count over all purposes. Accept all gives 10 and 11; leaving out purpose 3 gives 9 and 10,
// so adsAll turns false. With legitimate interests alone the ads count stays 0 while the overall
// count is 6.
struct Stored {
    int adsCount;
    bool adsAll;
    int count;
};

TEST(TcfTool, DecodesTheLibrarysStringsAndTellsWhatWouldBeStored) {
    // By the shipped TCF configuration's eleven purposes: ads purposes are 1
    // to 10, legitimate interests count once with the consents.
    const std::map<std::string, Stored> expected = {
        {"accept all", {10, true, 11}},
        {"reject all", {0, false, 0}},
        {"nine ads purposes, no purpose 3", {9, false, 10}},
        {"ads purposes 1 to 10 only", {10, true, 10}},
        {"legitimate interest only", {0, false, 6}},
    };
    const engine::Json library = Library();
    ASSERT_TRUE(library.contains("made"));
    // Counts the fixture strings that have an entry in the table above.
    int checked = 0;
    for (const auto& c : library["made"]) {
        const std::string name = c.value("name", "");
        SCOPED_TRACE(name);
        // A fresh folder per string keeps one run's output from being read as the next one's.
        lmtest::TempDir dir;
        const auto r = Tcf(ShellQuote(c.value("string", "")), dir);
        ASSERT_EQ(r.exitCode, 0) << lmtest::ToolErrors(dir);
        const auto out = engine::ParseJson(lmtest::ReadFile(dir / "out.txt"));
        ASSERT_TRUE(out && out->is_object());
        // The fixture carries the library's own decoding, so this compares two decoders on the
        // same string.
        EXPECT_EQ((*out)["fields"], c["decoded"]);
        EXPECT_EQ((*out)["saveCmp"]["cmp_str"], c["string"]);
        // Strings without an entry are still checked for their fields and the stored text, but not
        // for the counts.
        if (auto it = expected.find(name); it != expected.end()) {
            EXPECT_EQ((*out)["saveCmp"]["cmp_ads_count"], it->second.adsCount);
            EXPECT_EQ((*out)["saveCmp"]["cmp_ads_all"], it->second.adsAll);
            EXPECT_EQ((*out)["saveCmp"]["cmp_count"], it->second.count);
            EXPECT_EQ((*out)["purposes"]["consents"].size(), c["decoded"]["purposeConsents"].size());
            ++checked;
        }
    }
    // Fails when a name in the table no longer occurs in the fixture, which would otherwise drop
    // its checks silently.
    EXPECT_EQ(checked, static_cast<int>(expected.size()));
}

TEST(TcfTool, RefusesBadStringsAndCommandLines) {
    // Exit code 1 means the command line was fine but the string or the configuration was not; 2
    // means the command line itself was wrong. The first string is quoted for the shell and fails
    // on its "!", which is outside the base64url alphabet.
    const std::vector<lmtest::Refusal> cases = {
        {"a string the codec refuses", ShellQuote("CP-BTUAP-BcGg!"), 1, "tcf: refused: segment 0: not base64url"},
        {"a truncated string", "CP-BTUAP-BcGgEs", 1, "tcf: refused: core: truncated at"},
        {"an unreadable configuration", "--tcf-config /nonexistent/TcfConfig.json CP-BTUAP", 1, "cannot read"},
        {"no string", "", 2, "no TC string"},
        {"two strings", "CP-BTUAP CP-BTUAP", 2, "one TC string only"},
        {"an unknown option", "--frobnicate CP-BTUAP", 2, "unknown option --frobnicate"},
    };
    for (const auto& c : cases) {
        lmtest::TempDir dir;
        const auto r = Tcf(c.args, dir);
        lmtest::ExpectRefused(c, r, lmtest::ToolErrors(dir));
        // A refused string must not leave a partly decoded answer on the output.
        EXPECT_TRUE(lmtest::ReadFile(dir / "out.txt").empty()) << c.what;
    }
}

}  // namespace
