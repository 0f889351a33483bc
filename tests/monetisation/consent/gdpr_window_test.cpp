// The start-up GDPR window: the fades, the accept (once, to the subscribers
// of the moment of the tap), and the terms and privacy links.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/native/fake/FakeApplication.h"
#include "engine/templates/TemplateRegistry.h"
#include "monetisation/consent/GDPRWindow.h"
#include "support/FrameDriver.h"
#include "support/TestEnv.h"
#include "ui/tools/RichTextLinker.h"

namespace {

using lm::GDPRWindow;
using lmtest::FrameDriver;

// Builds the window from its template and drives it without real input: taps and links are raised
// straight on their events, and time moves only through FrameDriver. Show starts the fade-in, and
// a test that wants its taps heard first runs 0.6 s, by which time the window listens. An accepted
// tap starts the fade-out, and the accept event follows when that ends.
class GdprWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::native::SetApplication(app);
        engine::templates::TemplateRegistry::Register(std::string(GDPRWindow::kTemplateName),
                                                      &GDPRWindow::BuildTemplate);
        window = engine::templates::TemplateRegistry::Instantiate<GDPRWindow>(std::string(GDPRWindow::kTemplateName));
        ASSERT_NE(window, nullptr);
        group = window->GetComponent<engine::CanvasGroup>();
        accept = window->GetObject().Find("Panel/Accept")->GetComponent<engine::Button>();
        links = window->GetObject().Find("Panel/Rules")->GetComponent<lm::RichTextLinker>();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use these
        // pointers without checking them.
        ASSERT_TRUE(group && accept && links);
    }
    // As the boot shows it.
    void Show() {
        // The window starts inactive, so it is activated before its fade is started.
        window->GetObject().SetActive(true);
        window->Show();
    }
    // Invokes the click event itself, so only a handler that is not connected can keep a tap from
    // being heard; the state of the canvas group plays no part.
    void Tap() { accept->onClick().Invoke(); }

    std::shared_ptr<engine::native::FakeApplication> app = std::make_shared<engine::native::FakeApplication>();
    GDPRWindow* window = nullptr;
    engine::CanvasGroup* group = nullptr;
    engine::Button* accept = nullptr;
    lm::RichTextLinker* links = nullptr;
};

TEST_F(GdprWindowTest, StartsHiddenAndFadesInBeforeItListens) {
    EXPECT_FALSE(window->GetObject().ActiveSelf());
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    int accepted = 0;
    auto c = window->OnGdprWindowAccept().Connect([&accepted] { ++accepted; });
    Show();
    FrameDriver::RunFor(0.25);
    // The bounds are wide so that the test does not depend on the exact curve of the fade.
    EXPECT_GT(group->alpha(), 0.2f) << "half-way through the fade";
    EXPECT_LT(group->alpha(), 0.95f);
    Tap();
    links->OnLink.Invoke("terms");
    // Long enough for the fade to finish, which shows that the early tap and link were dropped and
    // not kept for later.
    FrameDriver::RunFor(1.0);
    EXPECT_EQ(accepted, 0) << "nothing listens during the fade-in";
    EXPECT_TRUE(app->opened.empty());
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
}

TEST_F(GdprWindowTest, AcceptTappedTwiceDuringTheFadeOutRaisesOnceForTheSubscribersOfTheTap) {
    std::vector<std::string> heard;
    auto first = window->OnGdprWindowAccept().Connect([&heard] { heard.push_back("first"); });
    Show();
    FrameDriver::RunFor(0.6);
    Tap();
    // Subscribes after the tap but before the event is raised. It must hear nothing, as the
    // subscribers are taken at the tap.
    auto late = window->OnGdprWindowAccept().Connect([&heard] { heard.push_back("late"); });
    FrameDriver::RunFor(0.2);
    Tap();
    EXPECT_TRUE(heard.empty()) << "raised when the fade-out ends";
    FrameDriver::RunFor(0.4);
    EXPECT_EQ(heard, std::vector<std::string>{"first"});
    // A second fade-out begun by the tap at 0.2 s would have ended by now and raised the event
    // again.
    FrameDriver::RunFor(1.0);
    EXPECT_EQ(heard, std::vector<std::string>{"first"}) << "the second tap found no listener";
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    EXPECT_TRUE(window->GetObject().ActiveInHierarchy()) << "the window stays, unseen";
    EXPECT_FALSE(group->blocksRaycasts()) << "and lets taps through";
    links->OnLink.Invoke("privacy");
    EXPECT_TRUE(app->opened.empty()) << "the links stop with the close";
}

TEST_F(GdprWindowTest, TheLinksOpenTheTermsAndPrivacyPagesOfTheSite) {
    ASSERT_EQ(window->SiteUrl(), "https://lettermaze.example");
    Show();
    FrameDriver::RunFor(0.6);
    // Four ids go in and two pages open: "cookies" and the empty id match no page. Opening one
    // link does not stop the window from listening for the next.
    for (const char* id : {"terms", "privacy", "cookies", ""}) links->OnLink.Invoke(id);
    EXPECT_EQ(app->opened, (std::vector<std::string>{"https://lettermaze.example/terms/",
                                                     "https://lettermaze.example/privacy/"}));
}

}  // namespace
