// The more-games window over the fake web view: what each message does
// (close, open a link and stay, or nothing), that links act only once the
// bridge is in place and only for https, that the page shows 0.3 s after
// full progress and only a page of the configured origin gets the bridge,
// that errors close the window, and that the opener's action runs once.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/media/fake/FakeWebView.h"
#include "engine/native/fake/FakeApplication.h"
#include "support/FrameDriver.h"
#include "support/GameWindowsHarness.h"
#include "ui/moregames/MoreGamesWebView.h"
#include "ui/moregames/MoreGamesWebViewWindow.h"
#include "ui/windows/WindowsManager.h"

namespace {

using lm::MoreGamesWebView;
using lm::MoreGamesWebViewWindow;
using H = lmtest::GameWindowsHarness;
using Strings = std::vector<std::string>;

// The tests of other origins vary this address one part at a time, so its scheme, host and default
// port are what a page has to match to get the bridge.
const std::string kPage = "https://games.lettermaze.example/more/";

// Fixture that stands a fake application and a factory of fake web views in for the real ones.
// Opening the window makes the code under test call the factory, and the view it gets becomes
// Page(), through which a test plays the part of the loading page.
class MoreGames : public ::testing::Test {
protected:
    // The address reaches the window through the harness's settings, so it has to be there before
    // the first window opens.
    MoreGames() : h({{"more_game_android_url", kPage}}) {}
    void SetUp() override {
        engine::native::SetApplication(app);
        // The caller owns the view it is given; views keeps a bare pointer for the test, good only
        // while the owner keeps the view alive. An entry must not be read once its window has been
        // destroyed.
        MoreGamesWebView::SetWebViewFactory([this] {
            auto view = std::make_unique<engine::media::FakeWebView>();
            views.push_back(view.get());
            return view;
        });
    }
    // The factory captures this fixture, so it is taken out before the fixture goes. The harness
    // is a member and outlives this call.
    void TearDown() override {
        MoreGamesWebView::SetWebViewFactory(nullptr);
        engine::native::SetApplication(nullptr);
    }
    MoreGamesWebViewWindow* Open() {
        auto* w = h.Windows().OpenWindow<MoreGamesWebViewWindow>();
        w->Initialize([this] { ++closeActions; });
        lmtest::FrameDriver::Step();
        return w;
    }
    // The newest view, so with several openings it is the last one's. At least one window must
    // have been opened: back() on an empty vector is undefined.
    engine::media::FakeWebView& Page() { return *views.back(); }
    // The page loaded to the end and the bridge in place.
    void Loaded() {
        Page().PageProgress(100);
        // 0.4 s clears the 0.3 s delay between full progress and the bridge.
        lmtest::FrameDriver::RunFor(0.4);
    }
    bool IsOpen() const { return h.Windows().IsOpened<MoreGamesWebViewWindow>(); }

    H h;
    std::shared_ptr<engine::native::FakeApplication> app = std::make_shared<engine::native::FakeApplication>();
    std::vector<engine::media::FakeWebView*> views;
    int closeActions = 0;
};

TEST_F(MoreGames, EachMessageClosesOpensOrDoesNothing) {
    // 1 << 20 is 1,048,576 characters. It is used once as the action itself and once after a
    // complete action, so both an overlong value and an overlong tail must be ignored.
    const std::string big(1 << 20, 'a');
    struct Case {
        std::string message;
        bool closes;
        std::optional<std::string> opens;
    };
    // An empty third field means that no link may open. The object with "n":1 does nothing
    // although its action is "close", while the reader test below accepts an extra field whose
    // value is a string: it is the number that spoils the message.
    const Case cases[] = {
        {R"(action = "close";)", true, {}},
        {"action = close;", true, {}},
        {R"({"action":"close"})", true, {}},
        {"action = https://store.example/app;", false, "https://store.example/app"},
        {R"({"action":"https://store.example/app?id=2"})", false, "https://store.example/app?id=2"},
        {"action = mailto:someone@example.org;", false, {}},
        {"action = file:///etc/passwd;", false, {}},
        {"action = javascript:alert(1);", false, {}},
        {"action = http://store.example/app;", false, {}},
        {"garbage", false, {}},
        {"", false, {}},
        {R"({"action":5})", false, {}},
        {R"({"action":"close","n":1})", false, {}},
        {R"({"other":"close"})", false, {}},
        {"[\"close\"]", false, {}},
        {"action = \"close\"" /* no ';' */, false, {}},
        {"action = " + big + ";", false, {}},
        {"action = close;" + big, false, {}},
    };
    for (const Case& c : cases) {
        // Cut to 60 characters because two of the messages hold a megabyte each.
        SCOPED_TRACE(c.message.substr(0, 60));
        // One fixture serves all the cases, so the records of the case before are wiped first.
        app->opened.clear();
        app->refused.clear();
        closeActions = 0;
        Open();
        Loaded();
        ASSERT_TRUE(Page().IsVisible());
        // PagePosts gives true here because the bridge is in place; for a page that got no bridge
        // it gives false.
        ASSERT_TRUE(Page().PagePosts(c.message));
        lmtest::FrameDriver::RunFor(1.0);
        EXPECT_EQ(!IsOpen(), c.closes);
        EXPECT_EQ(closeActions, c.closes ? 1 : 0);
        EXPECT_EQ(app->opened, c.opens ? Strings{*c.opens} : Strings{});
        // A link such as mailto: must be dropped before the application is asked, so nothing may
        // show up among the refused ones either.
        EXPECT_TRUE(app->refused.empty());
        if (!c.closes) {
            EXPECT_TRUE(Page().IsVisible());
        }
        // Windows that stayed open are closed here, and the second that follows lets them go, so
        // that the next case opens a window and a view of its own.
        h.Windows().CloseAllFast();
        lmtest::FrameDriver::RunFor(1.0);
    }
}

TEST_F(MoreGames, TheReaderFindsTheActionOfEitherForm) {
    struct Case {
        std::string data;
        std::optional<std::string> action;
    };
    // Text before the action and doubled quotes are accepted, but the spaces around '=' are
    // required. An empty action comes back as an empty string, distinct from nullopt, which means
    // none was found. The last case is 4097 spaces and 15 characters, 4112 in all: a valid action,
    // turned down for the length of the message.
    const Case cases[] = {
        {R"(action = "close";)", "close"},
        {"action = close;", "close"},
        {R"(x; action = ""https://a.example/"";)", "https://a.example/"},
        {R"({"action":"close","from":"page"})", "close"},
        {R"({"action":""})", ""},
        {"action=close;", std::nullopt},
        {R"({"action":null})", std::nullopt},
        {"{", std::nullopt},
        {std::string(4097, ' ') + "action = close;", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data.substr(0, 60));
        EXPECT_EQ(MoreGamesWebView::ReadAction(c.data), c.action);
    }
}

TEST_F(MoreGames, ALinkBeforeTheBridgeOpensNothingButCloseActsAtAnyTime) {
    MoreGamesWebViewWindow* w = Open();
    // The handler is called directly, since a page without the bridge could not post at all.
    MoreGamesWebView* view = w->WebView();
    // The desktop view posts its close without a load; a page could post a
    // link before its load ended.
    view->JSHandler("action = https://store.example/app;");
    EXPECT_TRUE(app->opened.empty());
    Page().PageProgress(100);
    // 0.1 s after full progress is still short of 0.3 s, so the bridge is not there yet and the
    // second link is ignored like the first.
    lmtest::FrameDriver::RunFor(0.1);
    view->JSHandler("action = https://store.example/app;");
    EXPECT_TRUE(app->opened.empty());
    view->JSHandler(R"({"action":"close"})");
    lmtest::FrameDriver::RunFor(1.0);
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(closeActions, 1);
}

TEST_F(MoreGames, ThePageShowsOnlyAfterFullProgressAndAThirdOfASecondLater) {
    Open();
    EXPECT_EQ(Page().CurrentUrl(), kPage);
    EXPECT_FALSE(Page().IsVisible());
    Page().PageProgress(40);
    Page().PageProgress(99);
    // A whole second at 99 shows that the delay is counted from full progress and does not start
    // on a partial one.
    lmtest::FrameDriver::RunFor(1.0);
    EXPECT_FALSE(Page().IsVisible());
    EXPECT_TRUE(Page().scripts.empty());
    Page().PageProgress(100);
    lmtest::FrameDriver::RunFor(0.25);
    EXPECT_FALSE(Page().IsVisible());
    EXPECT_TRUE(Page().scripts.empty());
    // 0.25 + 0.1 = 0.35 s, just past the 0.3 s mark; the check before it stood just short of it.
    lmtest::FrameDriver::RunFor(0.1);
    EXPECT_TRUE(Page().IsVisible());
    ASSERT_EQ(Page().scripts.size(), 1u);
    EXPECT_NE(Page().scripts[0].find(std::string("window.") + MoreGamesWebView::kBridgeObjectName), std::string::npos);
    EXPECT_EQ(Page().Margins(), (engine::media::WebViewMargins{0, 0, 0, 0}));
}

TEST_F(MoreGames, APageOfAnotherOriginGetsNoBridge) {
    // In turn: another host, another scheme, a host that merely begins with the configured one,
    // the configured host as user name before '@' with another real host after it, and port 8443
    // in place of the default 443. Comparing the start of the address as text would let the last
    // three through.
    for (const char* other : {"https://evil.example/more/", "http://games.lettermaze.example/more/",
                              "https://games.lettermaze.example.evil.example/",
                              "https://games.lettermaze.example@evil.example/", "https://games.lettermaze.example:8443/"}) {
        SCOPED_TRACE(other);
        Open();
        Page().LoadUrl(other);  // the page went elsewhere
        Page().PageProgress(100);
        lmtest::FrameDriver::RunFor(1.0);
        EXPECT_TRUE(Page().scripts.empty());
        EXPECT_FALSE(Page().IsVisible());
        EXPECT_FALSE(Page().PagePosts("action = https://store.example/app;"));
        h.Windows().CloseAllFast();
        lmtest::FrameDriver::RunFor(1.0);
    }
    // Another path of the same origin is the same page's site.
    Open();
    // The host is compared without regard to case, and the path and query play no part.
    Page().LoadUrl("https://GAMES.lettermaze.example/other?x=1");
    Loaded();
    EXPECT_EQ(Page().scripts.size(), 1u);
}

TEST_F(MoreGames, ALoadOrHttpErrorClosesTheWindowAndTheActionRunsOnce) {
    for (bool http : {false, true}) {
        SCOPED_TRACE(http);
        closeActions = 0;
        Open();
        if (http) Page().PageHttpError(404);
        else Page().PageFails("net::ERR_NAME_NOT_RESOLVED");
        // The page hides within the error report itself, before a frame has run. The view must
        // outlive that report, because the lines below still use it.
        EXPECT_FALSE(Page().IsVisible());
        // A later report changes nothing.
        Page().PageProgress(100);
        Page().PageFails("again");
        lmtest::FrameDriver::RunFor(1.0);  // hidden, then destroyed
        EXPECT_FALSE(IsOpen());
        EXPECT_EQ(closeActions, 1);
    }
}

TEST_F(MoreGames, ASecondCloseWhileClosingAndTheWindowsDestructionRunNothingAgain) {
    Open();
    Loaded();
    Page().PagePosts("action = close;");
    // No frame runs between the two posts, so this one reaches a window that is already closing.
    Page().PagePosts("action = close;");
    lmtest::FrameDriver::RunFor(2.0);  // hidden, then destroyed
    EXPECT_EQ(closeActions, 1);
}

TEST_F(MoreGames, ClosingTheWindowHidesThePageAndRunsTheActionOnceThroughItsDestruction) {
    MoreGamesWebViewWindow* w = Open();
    Loaded();
    ASSERT_TRUE(Page().IsVisible());
    // Closed through the manager and not by the page, yet the action must run as it does for a
    // page's own close: within one frame, and not again on destruction.
    h.Windows().Close(w);
    lmtest::FrameDriver::Step();
    EXPECT_FALSE(Page().IsVisible());
    EXPECT_EQ(closeActions, 1);
    lmtest::FrameDriver::RunFor(1.0);  // destroyed
    EXPECT_EQ(closeActions, 1);
}

TEST_F(MoreGames, EachOpeningLoadsThePageAgain) {
    Open();
    h.Windows().CloseAllFast();
    lmtest::FrameDriver::RunFor(1.0);
    Open();
    // Two views for two openings: a view is not reused. Just the second is read, as the first
    // one's window is gone by now.
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(views[1]->CurrentUrl(), kPage);
}

}  // namespace
