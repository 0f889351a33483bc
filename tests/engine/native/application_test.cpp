// Links and quitting: which links may be opened, the desktop opener started
// with the link as one argument (no shell), and the recording fake.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "engine/core/App.h"
#include "engine/native/Application.h"
#include "engine/native/fake/FakeApplication.h"
#include "support/TestEnv.h"

namespace {
using engine::native::DesktopApplication;
using engine::native::FakeApplication;
using engine::native::IsAllowedUrl;

const std::vector<std::pair<std::string, bool>> kLinks = {
    {"https://example.com/more-games", true},
    {"HTTPS://Example.com", true},
    {"https://example.com/a?b=1&c=2#top", true},
    {"mailto:support@example.com?subject=Letter%20Maze&body=UTC%20Time%3A", true},
    {"http://example.com", false},
    {"market://details?id=com.example", false},
    {"file:///etc/passwd", false},
    {"javascript:alert(1)", false},
    {"https://", false},
    {"https:///path", false},
    {"mailto:", false},
    {"https://example.com/a b", false},
    {"https://example.com/\n--help", false},
    {"-https://example.com", false},
    {"", false},
    {"https://example.com/" + std::string(40000, 'a'), false},
};

TEST(Links, OnlyHttpsAndMailtoPass) {
    for (const auto& [url, allowed] : kLinks) EXPECT_EQ(IsAllowedUrl(url), allowed) << url.substr(0, 60);
}

TEST(Links, DescriptionsKeepQueriesAndCredentialsOut) {
    EXPECT_EQ(engine::native::DescribeUrl("https://user:secret@example.com/p?token=abc"), "https://example.com/...");
    EXPECT_EQ(engine::native::DescribeUrl("mailto:support@example.com?body=Device%20ID%3A%20x"),
              "mailto:support@example.com");
    EXPECT_EQ(engine::native::DescribeUrl("market://details?id=x"), "market:...");
}

// A stand-in for xdg-open that writes its argument count and arguments to a file.
class DesktopOpener : public ::testing::Test {
protected:
    void SetUp() override {
        script = dir / "opener";
        lmtest::WriteFile(script, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" >> \"" + dir / "args" + "\"\n");
        chmod(script.c_str(), 0700);
    }
    lmtest::TempDir dir;
    std::string script;
};

TEST_F(DesktopOpener, PassesTheLinkAsOneArgumentWithoutAShell) {
    DesktopApplication app(script);
    const std::string tricky = "https://example.com/?a=1;touch${IFS}" + dir / "pwned" + "&b=$(id)|`id`";
    ASSERT_TRUE(app.OpenUrl(tricky));
    ASSERT_TRUE(app.OpenUrl("mailto:support@example.com?subject=Hi"));
    for (int code : app.WaitForOpeners()) EXPECT_EQ(code, 0);
    EXPECT_EQ(lmtest::ReadFile(dir / "args"), "1\n" + tricky + "\n1\nmailto:support@example.com?subject=Hi\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
}

TEST_F(DesktopOpener, RefusedLinksStartNothing) {
    DesktopApplication app(script);
    for (const auto& [url, allowed] : kLinks) {
        if (!allowed) {
            EXPECT_FALSE(app.OpenUrl(url)) << url.substr(0, 60);
        }
    }
    EXPECT_TRUE(app.WaitForOpeners().empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "args"));
}

TEST_F(DesktopOpener, MissingOrBrokenOpenerIsReported) {
    DesktopApplication missing("lettermaze-no-such-opener");
    EXPECT_FALSE(missing.OpenUrl("https://example.com"));
    lmtest::WriteFile(dir / "broken", "not a program");
    chmod((dir / "broken").c_str(), 0700);
    DesktopApplication broken(dir / "broken");
    EXPECT_FALSE(broken.OpenUrl("https://example.com"));
    EXPECT_TRUE(broken.WaitForOpeners().empty());
}

TEST(DesktopQuit, AsksTheFrameLoopToStop) {
    DesktopApplication app;
    EXPECT_FALSE(engine::App::QuitRequested());
    app.Quit(3);
    EXPECT_TRUE(engine::App::QuitRequested());
    EXPECT_EQ(engine::App::ExitCode(), 3);
}

TEST(FakeApplicationTest, RecordsWhatTheDesktopWouldDo) {
    auto fake = std::make_shared<FakeApplication>();
    engine::native::SetApplication(fake);
    for (const auto& [url, allowed] : kLinks) EXPECT_EQ(engine::native::Application().OpenUrl(url), allowed);
    engine::native::Application().Quit();
    fake->SetOpenFails(true);
    EXPECT_FALSE(engine::native::Application().OpenUrl("https://example.com"));
    EXPECT_EQ(fake->opened.size(), 4u);
    EXPECT_EQ(fake->refused.size(), kLinks.size() - 4 + 1);
    EXPECT_EQ(fake->quits, std::vector<int>{0});
    EXPECT_FALSE(engine::App::QuitRequested());
    engine::native::SetApplication(nullptr);
}

}  // namespace
