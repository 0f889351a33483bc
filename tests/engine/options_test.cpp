/*
 * Feeds argument lists to ParseOptions and checks the result, which holds either the parsed
 * options or an error text. Accepted lists are checked field by field, including those left at
 * their defaults, and rejected ones must give no options and a message that is not empty.
 */
#include <gtest/gtest.h>

#include "engine/app/Options.h"

using engine::ParseOptions;

TEST(Options, AcceptsTheDocumentedForms) {
    auto r = ParseOptions({"--headless", "--frames", "10", "--seed", "7", "--data-dir", "/tmp/d", "--assets", "a",
                           "--config", "c.json", "--scene", "Demo", "lettermaze://notification?key=x"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_TRUE(r.options->headless);
    EXPECT_EQ(r.options->frames, 10);
    EXPECT_EQ(r.options->seed, 7u);
    EXPECT_EQ(r.options->dataDir, "/tmp/d");
    EXPECT_EQ(r.options->configFile, "c.json");
    EXPECT_EQ(r.options->scene, "Demo");
    EXPECT_EQ(r.options->deepLink, "lettermaze://notification?key=x");
    EXPECT_FALSE(r.options->diagnostics);
    // Empty means that no level was given. An empty level on the command line is refused further
    // down.
    EXPECT_EQ(r.options->debugLog, "");
}

TEST(Options, TakesTheDiagnosticsAndTheDebugLogLevel) {
    for (const char* level : {"debug", "warning", "error", "none"}) {
        auto r = ParseOptions({"--diagnostics", "--debug-log", level});
        ASSERT_TRUE(r.options) << r.error;
        EXPECT_TRUE(r.options->diagnostics);
        EXPECT_EQ(r.options->debugLog, level);
    }
}

TEST(Options, RejectsBadInput) {
    // Each list breaks one rule. Numbers must be used up whole, so "12x" fails; levels match by
    // exact case, so "Debug" fails; and a second deep link is refused.
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},
        {"--frames", "10"},             // needs --headless
        {"--headless", "--frames"},     // missing value
        {"--headless", "--frames", "-3"},
        {"--headless", "--frames", "12x"},
        {"--seed", "abc"},
        {"--size", "10x10"},
        {"--size", "540"},
        {"plainword"},
        {"lettermaze://a", "lettermaze://b"},
        {"--script", "f.txt"},          // needs --headless
        {"--data-dir"},
        {"--scene"},
        {"--debug-log"},
        {"--debug-log", "verbose"},
        {"--debug-log", "Debug"},
        {"--debug-log", ""},
    };
    for (const auto& args : bad) {
        auto r = ParseOptions(args);
        // args[0] names the failing case, so no list here may be empty.
        EXPECT_FALSE(r.options) << args[0];
        EXPECT_FALSE(r.error.empty());
    }
}
