// The device scene run headless under two locales: the language, the region
// and the country it shows, before and after the lookup is allowed.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "support/TestEnv.h"

namespace {

// Runs the scene with the locale and the script; the exit code and stderr.
std::pair<int, std::string> RunInLocale(const lmtest::TempDir& dir, const std::string& lang,
                                        const std::string& script) {
    lmtest::WriteFile(dir / "script.txt", script);
    const std::string cmd = "env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=" + lang + " " +
                            std::string(LM_BINARY_DIR) + "/lettermaze --headless --scene Device --data-dir " +
                            (dir / "data") + " --script " + (dir / "script.txt") + " >/dev/null 2>" +
                            (dir / "stderr.txt");
    const int status = std::system(cmd.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, lmtest::ReadFile(dir / "stderr.txt")};
}

TEST(DeviceScene, ShowsTheLanguageRegionAndCountryOfTheLocale) {
    const struct {
        const char* lang;
        const char* language;
        const char* region;
    } cases[] = {{"pt_BR.UTF-8", "pt", "BR"}, {"fil_PH.UTF-8", "", "PH"}, {"C", "en", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang);
        lmtest::TempDir dir;
        const std::string language = c.language, region = c.region;
        const std::string script = "wait-until Canvas/Country active 600\n"
                                   "expect-text Canvas/LanguageCaption Language\n"
                                   "expect-text Canvas/Language " + language + "\n"
                                   "expect-text Canvas/Region " + region + "\n"
                                   "expect-text Canvas/Country " + region + "\n"
                                   "expect-text Canvas/AllowLookup/Label Allow lookup\n"
                                   "tap Canvas/AllowLookup\n"
                                   "frames 2\n"
                                   "expect-text Canvas/AllowLookup/Label Lookup allowed\n"
                                   "expect-text Canvas/Country " + region + "\n"
                                   "quit\n";
        auto [code, err] = RunInLocale(dir, c.lang, script);
        EXPECT_EQ(code, 0) << err;
    }

    // A wrong expectation fails the run, so the checks above are real.
    lmtest::TempDir dir;
    auto [code, err] = RunInLocale(dir, "pt_BR.UTF-8",
                                   "wait-until Canvas/Country active 600\nexpect-text Canvas/Country FR\n");
    EXPECT_EQ(code, 4) << err;
}

}  // namespace
