// The loading, oops and rate-us windows: the oops window's two buttons and
// when their callbacks run, the spinner that turns only while the loading
// window is shown, the level loader's shown callback, and rating saved before
// the store page opens.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/widgets/Button.h"
#include "engine/native/fake/FakeApplication.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "game/AppData.h"
#include "support/FrameDriver.h"
#include "support/TestEnv.h"
#include "support/WindowsHarness.h"
#include "ui/popups/LevelLoaderWindow.h"
#include "ui/popups/LoaderAnimation.h"
#include "ui/popups/LoadingWindow.h"
#include "ui/popups/OopsWindow.h"
#include "ui/popups/RateUsWindow.h"
#include "ui/windows/WindowsManager.h"

namespace pwtest {
using lmtest::FrameDriver;
using lmtest::WindowsHarness;

// Presses the button at a path below the window. The ASSERT leaves just this helper, not the test
// that called it, so a wrong path is reported and the test goes on. The object found must have a
// Button.
void Press(lm::BaseWindow* window, const char* path) {
    engine::Object* o = window->GetObject().Find(path);
    ASSERT_NE(o, nullptr) << path;
    o->GetComponent<engine::Button>()->Press();
}

TEST(OopsWindow, EachButtonClosesFirstThenRunsItsCallback) {
    struct Case {
        const char* button;
        std::vector<std::string> events;
        // Trying again leaves each callback its one handler, while giving up clears both.
        std::size_t handlersLeft;  // of each callback, after the close
    };
    const Case cases[] = {{"Panel/TryAgain", {"retry"}, 1}, {"Panel/Close", {"gave up"}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // A fresh harness for each button, so the second case does not meet the first one's
        // window.
        WindowsHarness h;
        std::vector<std::string> events;
        auto* oops = h.Windows().OpenWindow<lm::OopsWindow>();
        oops->Initialize([&] { events.push_back("retry"); }, [&] { events.push_back("gave up"); });
        WindowsHarness::Settle();
        Press(oops, c.button);
        // The window counts as closed from the press on, while its hide is still running.
        EXPECT_FALSE(h.Windows().IsOpened<lm::OopsWindow>());
        FrameDriver::RunFor(0.3);  // its own hide; the shadow still fades
        EXPECT_TRUE(events.empty());
        // 0.3 + 0.25 = 0.55 s after the press: the callback waits for the whole hide, shadow
        // included. The window object must still exist here, as its handler counts are read next.
        FrameDriver::RunFor(0.25);
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(oops->OnContinue().Count(), c.handlersLeft);
        EXPECT_EQ(oops->OnClose().Count(), c.handlersLeft);
        WindowsHarness::Settle();
        // Destroying the window must not run anything more, not even after a retry, where the
        // handlers are still attached.
        EXPECT_EQ(events, c.events);
    }
}

TEST(OopsWindow, ClosedTwiceItGivesUpOnceAndWithoutCallbacksItOnlyCloses) {
    WindowsHarness h;
    int gaveUp = 0;
    auto* oops = h.Windows().OpenWindow<lm::OopsWindow>();
    oops->Initialize({}, [&] { ++gaveUp; });
    WindowsHarness::Settle();
    oops->Close();
    oops->Close();
    // No frame has run since the first close, so the callback came from within the second call.
    EXPECT_EQ(gaveUp, 1);  // the second close completed the first one's hide
    WindowsHarness::Settle();
    EXPECT_EQ(gaveUp, 1);

    auto* bare = h.Windows().OpenWindow<lm::OopsWindow>();
    // Both callbacks are empty, and the button must still close the window without trying to run
    // them.
    bare->Initialize({}, {});
    WindowsHarness::Settle();
    Press(bare, "Panel/TryAgain");
    WindowsHarness::Settle();
    EXPECT_FALSE(h.Windows().IsOpenedAny());
}

TEST(LoadingWindow, TheSpinnerTurnsOnlyWhileTheWindowIsShown) {
    WindowsHarness h;
    // The second round shows that the spinner starts again after it has been stopped and leaves
    // nothing behind from the first.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        int shown = 0;
        auto* loading = h.Windows().OpenWindow<lm::LoadingWindow>();
        loading->Initialize([&] { ++shown; });
        lm::LoaderAnimation* spinner = loading->Loader();
        engine::Object* picture = loading->GetObject().Find("Loader/Spinner");
        FrameDriver::RunFor(0.25);  // the shadow has dimmed, the window still fades in
        EXPECT_FALSE(spinner->IsPlaying());
        EXPECT_FALSE(picture->ActiveSelf());
        WindowsHarness::Settle();
        EXPECT_EQ(shown, 1);
        EXPECT_TRUE(spinner->IsPlaying());
        EXPECT_TRUE(picture->ActiveSelf());
        EXPECT_EQ(engine::Tweens::ActiveCount(), 1u);  // one turn, nothing else
        // Playing what already plays must not add a second turn, which would show up as 2 active
        // tweens.
        spinner->Play();
        EXPECT_EQ(engine::Tweens::ActiveCount(), 1u);
        auto* rect = picture->GetComponent<engine::RectTransform>();
        const float before = rect->localEulerAngles().z;
        // 45 frames at 60 a second are 0.75 s. Half a turn in that time makes a full one 1.5 s
        // long, or 240 degrees a second.
        FrameDriver::Steps(45);  // 0.75 s: half a turn
        EXPECT_NEAR(rect->localEulerAngles().z - before, 180.0f, 0.5f);

        h.Windows().Close<lm::LoadingWindow>();
        FrameDriver::RunFor(0.2);
        EXPECT_TRUE(spinner->IsPlaying());  // still fading out
        // 0.35 s after the close in all: the spinner stops between 0.2 and 0.35 s, once the window
        // has faded out.
        FrameDriver::RunFor(0.15);
        EXPECT_FALSE(spinner->IsPlaying());
        EXPECT_FALSE(picture->ActiveSelf());
        WindowsHarness::Settle();
        // A turn left running after the window is gone would still be counted here.
        EXPECT_EQ(engine::Tweens::ActiveCount(), 0u);
    }
}

TEST(LevelLoaderWindow, TellsItsOpenerOnceItIsFullyShown) {
    WindowsHarness h;
    int shown = 0;
    auto* loader = h.Windows().OpenWindow<lm::LevelLoaderWindow>();
    loader->Initialize([&] { ++shown; });
    FrameDriver::RunFor(0.25);
    EXPECT_EQ(shown, 0);
    // 0.35 s in all. The callback waits for the window's own fade, which is not over at 0.25 s.
    FrameDriver::RunFor(0.1);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(h.Ads().calls.front(), "SetWindowsHidden false");  // the cover hides the banner
    h.Windows().Close<lm::LevelLoaderWindow>();
    WindowsHarness::Settle();
    // Closing must not report the window as shown a second time.
    EXPECT_EQ(shown, 1);
}

// Notes whether the app was marked as rated when a link was opened.
class RecordingApplication : public engine::native::FakeApplication {
public:
    // Reads the mark before passing the call on, so the value noted is the one that held when the
    // store page was asked for. Checking after the press could not tell which of the two came
    // first.
    bool OpenUrl(const std::string& url) override {
        ratedWhenOpened.push_back(Client::AppData::RateUsSubmitted());
        return FakeApplication::OpenUrl(url);
    }
    std::vector<bool> ratedWhenOpened;
};

TEST(RateUsWindow, RatingIsSavedBeforeTheStorePageOpens) {
    WindowsHarness h;
    // The test keeps its own share of the application to read the records after the press.
    auto app = std::make_shared<RecordingApplication>();
    engine::native::SetApplication(app);
    int closed = 0;
    auto* rate = h.Windows().OpenWindow<lm::RateUsWindow>();
    rate->Initialize([&] { ++closed; });
    WindowsHarness::Settle();
    // The mark must start out unset, or the true noted later would prove nothing.
    ASSERT_FALSE(Client::AppData::RateUsSubmitted());

    Press(rate, "Panel/Rate");
    ASSERT_EQ(app->opened.size(), 1u);
    // Read in the same frame as the press, while the closing window still exists to be asked for
    // its address.
    EXPECT_EQ(app->opened[0], rate->StoreUrl());
    // rfind with position 0 looks at the start alone, so this says that the address begins with
    // https.
    EXPECT_EQ(app->opened[0].rfind("https://", 0), 0u);
    EXPECT_EQ(app->ratedWhenOpened, (std::vector<bool>{true}));
    // The mark is in the stored preferences straight after the press, without waiting for the
    // window to finish closing.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("rus", 0), 1);
    EXPECT_FALSE(h.Windows().IsOpened<lm::RateUsWindow>());
    // The link opens at once, but the opener's callback waits for the hide to end.
    EXPECT_EQ(closed, 0);
    WindowsHarness::Settle();
    EXPECT_EQ(closed, 1);
    engine::native::SetApplication(nullptr);
}

}  // namespace pwtest
