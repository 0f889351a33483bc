// Web view: the desktop form hands https pages to the system browser and
// reports them closed; the fake plays the page's side, bridge included.
#include <gtest/gtest.h>

#include "engine/core/App.h"
#include "engine/media/WebView.h"
#include "engine/media/fake/FakeWebView.h"
#include "engine/native/fake/FakeApplication.h"
#include "support/TestEnv.h"

namespace {
using namespace engine::media;

// Tests the desktop and the fake web view through the same callbacks. Recorder turns each callback
// into a tagged string in one list, so a single comparison covers content and order across the
// kinds. The desktop tests install a FakeApplication that takes the place of the system browser,
// and run a frame to let pending reports out. The fake's test plays the page itself, through calls
// such as PageProgress and PagePosts.
struct Recorder {
    std::vector<std::string> seen;
    // The lambdas hold this, so the recorder must stay in place while a view may still call back.
    // They are matched by position: message, error, http, loaded.
    WebViewCallbacks Callbacks() {
        return {[this](const std::string& m) { seen.push_back("message " + m); },
                [this](const std::string& e) { seen.push_back("error " + e); },
                [this](int status, const std::string& url) { seen.push_back("http " + std::to_string(status) + " " + url); },
                [this](const std::string& url) { seen.push_back("loaded " + url); }};
    }
};

class DesktopWeb : public ::testing::Test {
protected:
    void SetUp() override { engine::native::SetApplication(app); }
    void TearDown() override {
        engine::native::SetApplication(nullptr);
        engine::App::Shutdown();
    }
    std::shared_ptr<engine::native::FakeApplication> app = std::make_shared<engine::native::FakeApplication>();
};

TEST_F(DesktopWeb, HttpsPageOpensInTheBrowserAndClosesOnTheNextFrame) {
    DesktopWebView view;
    Recorder r;
    view.Init(r.Callbacks());
    view.SetMargins({0, 0, 0, 0});
    view.LoadUrl("https://example.com/more-games");
    EXPECT_EQ(app->opened, std::vector<std::string>{"https://example.com/more-games"});
    EXPECT_TRUE(r.seen.empty());  // reported on the next frame
    lmtest::RunFrames(1);
    // The report has the same text that the fake's page posts below, so a caller can handle both
    // alike.
    EXPECT_EQ(r.seen, std::vector<std::string>{R"(message {"action":"close"})"});
    EXPECT_EQ(view.Progress(), 0);
    EXPECT_FALSE(view.IsVisible());
}

TEST_F(DesktopWeb, OtherAddressesAndFailedBrowsersAreLoadErrors) {
    DesktopWebView view;
    Recorder r;
    view.Init(r.Callbacks());
    view.LoadUrl("http://example.com");
    view.LoadUrl("mailto:support@example.com");
    // A failed start is not listed as opened, and refused addresses are not either, so the list
    // stays empty while the three errors arrive in call order.
    app->SetOpenFails(true);
    view.LoadUrl("https://example.com");
    lmtest::RunFrames(1);
    EXPECT_EQ(r.seen, (std::vector<std::string>{"error unsupported address", "error unsupported address",
                                                "error the system browser could not be started"}));
    EXPECT_TRUE(app->opened.empty());
}

TEST_F(DesktopWeb, ReportsForAViewThatIsGoneAreDropped) {
    Recorder r;
    {
        // The view goes away with a report still pending; the recorder outlives it, so a late call
        // would show.
        DesktopWebView view;
        view.Init(r.Callbacks());
        view.LoadUrl("https://example.com");
    }
    lmtest::RunFrames(1);
    EXPECT_TRUE(r.seen.empty());
}

TEST(FakeWeb, PagePostsOnlyThroughAnInjectedBridge) {
    FakeWebView view;
    Recorder r;
    view.Init(r.Callbacks());
    view.SetMargins({1, 2, 3, 4});
    view.LoadUrl("https://example.com/games");
    view.Hide();
    view.PageProgress(40);
    EXPECT_EQ(view.Progress(), 40);
    EXPECT_FALSE(view.PagePosts("action = \"close\";"));  // no bridge yet
    view.PageProgress(100);
    // The bridge belongs to the page: PagePosts fails until it is injected and again after the
    // next LoadUrl, while the margins stay.
    view.EvaluateJs("window.Bridge = { postMessage: function(m) { native.call(m); } };");
    view.Show();
    EXPECT_TRUE(view.PagePosts(R"({"action":"close"})"));
    view.PageHttpError(503);
    view.PageFails("timeout");
    view.LoadUrl("https://example.com/other");  // a new page has no bridge
    EXPECT_FALSE(view.PagePosts("x"));
    EXPECT_EQ(view.Margins(), (WebViewMargins{1, 2, 3, 4}));
    // The second LoadUrl adds no "loaded" line, so starting a load does not count as finishing it.
    // The refused posts leave no line either.
    EXPECT_EQ(r.seen, (std::vector<std::string>{"loaded https://example.com/games", "loaded https://example.com/games",
                                                R"(message {"action":"close"})",
                                                "http 503 https://example.com/games", "error timeout"}));
    // Holds the app's calls; what the page does is not listed.
    EXPECT_EQ(view.calls, (std::vector<std::string>{"Init", "SetMargins 1 2 3 4", "LoadUrl https://example.com/games",
                                                    "Hide", "EvaluateJs", "Show", "LoadUrl https://example.com/other"}));
}

}  // namespace
