// The pet-eating, pet-tutorial and no-rewards windows: the countdown and its
// skip, part two with its subtitle refreshed each second, the continuation
// once per showing, the tutorial's flag and its delayed show, and each
// window's analytics and callbacks after the hide.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/media/AnimationState.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/economy/EconomyTestSupport.h"
#include "game/economy/PetManager.h"
#include "game/pet/PetView.h"
#include "runtime/prefs/PlayerPrefsExtensions.h"
#include "support/FrameDriver.h"
#include "support/GameWindowsHarness.h"
#include "ui/animation/SpineAnimator.h"
#include "ui/windows/NoRewardsTodayWindow.h"
#include "ui/windows/PetEatingWindow.h"
#include "ui/windows/PetTutorialWindow.h"
#include "ui/windows/WindowsManager.h"

namespace {

using lm::PetEatingWindow;
using lm::TimeSpan;
using lmtest::FrameDriver;
using H = lmtest::GameWindowsHarness;
using Strings = std::vector<std::string>;

// The path is taken from the window's root object, and both lookups are dereferenced unchecked, so
// it must name an existing object that carries a Text.
std::string TextOf(lm::BaseWindow* w, const char* path) {
    return w->GetObject().Find(path)->GetComponent<engine::Text>()->text();
}
float AlphaOf(lm::BaseWindow* w, const char* path) {
    return w->GetObject().Find(path)->GetComponent<engine::CanvasGroup>()->alpha();
}
// Reads the current entry of track 0. An empty track gives "nothing", which the tests below use to
// recognise a pet that has been reset.
std::string PetPlays(Client::PetView* pet) {
    auto entry = pet->Animator()->GetCurrent(0);
    return entry ? entry->AnimationName() : "nothing";
}

class PetEating : public ::testing::Test {
protected:
    // The tests compare literal English texts and exact remaining times, so the table, the clock
    // and the hunger time are fixed before a window opens. Twelve hours is just a default; the
    // subtitle test sets its own time.
    void SetUp() override {
        lmtest::UseEnglishTable();
        FrameDriver::SetClock(engine::Clock::UtcNow());
        Client::PetManager::SetNextHungryTime(lm::DateTime::Now().AddHours(12));
    }
    // Opens through the manager, then hands over a callback that counts its calls and notes
    // whether the manager still has the window open at that moment. That note is how a test tells
    // a continuation after the hide from one before it.
    PetEatingWindow* Open() {
        auto* w = h.Windows().OpenWindow<PetEatingWindow>();
        w->Initialize([this] {
            ++continued;
            openWhenContinued = h.Windows().IsOpened<PetEatingWindow>();
        });
        return w;
    }
    H h;
    int continued = 0;
    // Starts as true so that expecting false also fails when the callback has not run at all.
    bool openWhenContinued = true;
};

TEST_F(PetEating, TheCountdownRunsSevenSecondsThenShowsPartTwo) {
    PetEatingWindow* w = Open();
    EXPECT_EQ(TextOf(w, "Panel/Part1/Timer"), "00:07");
    EXPECT_EQ(AlphaOf(w, "Panel/Part1"), 1.0f);
    EXPECT_EQ(AlphaOf(w, "Panel/Part2"), 0.0f);
    FrameDriver::Step();  // the show starts: the pet eats, the countdown runs
    EXPECT_EQ(PetPlays(w->PetView()), "eating");
    EXPECT_TRUE(w->PetView()->IsSoundPending());
    // From here the waits add up: 3.0 s leaves four seconds on the label, 6.9 s still shows one,
    // and 7.05 s has crossed the end and shows zero.
    FrameDriver::RunFor(3.0);
    EXPECT_EQ(TextOf(w, "Panel/Part1/Timer"), "00:04");
    FrameDriver::RunFor(3.9);
    EXPECT_EQ(TextOf(w, "Panel/Part1/Timer"), "00:01");
    EXPECT_TRUE(h.EventsFrom("puppy_happy").empty());
    FrameDriver::RunFor(0.15);
    EXPECT_EQ(TextOf(w, "Panel/Part1/Timer"), "00:00");
    // Comparing whole lists checks the order too: part two's event comes after the first popup
    // event, with no skip or close action between them.
    EXPECT_EQ(h.EventsFrom("puppy_fed_popup_show"), (Strings{"puppy_fed_popup_show", "puppy_happy_popup_show"}));
    // Leaves time for the cross-fade from part one to part two; the alphas are compared exactly,
    // so it has to be finished.
    FrameDriver::RunFor(0.65);
    EXPECT_EQ(AlphaOf(w, "Panel/Part1"), 0.0f);
    EXPECT_EQ(AlphaOf(w, "Panel/Part2"), 1.0f);
    EXPECT_EQ(w->TimeLeft(), 0);
    EXPECT_FALSE(w->PetView()->IsSoundPending()) << "the bark came at 6.5 s";
    // Reaching part two does not continue by itself; that takes a button or a close.
    EXPECT_EQ(continued, 0);
}

TEST_F(PetEating, SkipShowsPartTwoAtOnceWithoutTheBark) {
    PetEatingWindow* w = Open();
    H::Settle();
    H::Tap(w, "Panel/Part1/Skip");
    EXPECT_EQ(h.EventsFrom("puppy_fed_popup_show"),
              (Strings{"puppy_fed_popup_show", "puppy_fed_popup_action action=skip", "puppy_happy_popup_show"}));
    // The tap comes well before the bark is due at 6.5 s, so a sound no longer pending here was
    // cancelled, not played.
    EXPECT_FALSE(w->PetView()->IsSoundPending());
    EXPECT_EQ(PetPlays(w->PetView()), "happy") << "the eating animation jumped near its end";
    FrameDriver::RunFor(0.65);
    EXPECT_EQ(AlphaOf(w, "Panel/Part2"), 1.0f);
    // Seven more seconds would outlast the whole countdown. If it still ran, the label would reach
    // zero and part two's event would be reported a second time.
    FrameDriver::RunFor(7.0);
    EXPECT_EQ(TextOf(w, "Panel/Part1/Timer"), "00:06") << "the countdown stopped";
    EXPECT_EQ(h.EventsFrom("puppy_happy"), Strings{"puppy_happy_popup_show"});
}

TEST_F(PetEating, TheSubtitleShowsTheHungerTimeAndFollowsTheClockInPartTwo) {
    // Replaces the twelve hours from SetUp. It has to come before Open, because the subtitle is
    // checked right after opening, with no frame in between.
    Client::PetManager::SetNextHungryTime(lm::DateTime::Now().AddMinutes(30));
    PetEatingWindow* w = Open();
    EXPECT_EQ(TextOf(w, "Panel/Part2/Subtitle"), "Hungry again in 30m 00s");
    H::Settle();
    H::Tap(w, "Panel/Part1/Skip");
    FrameDriver::RunFor(0.65);
    // Moves the clock without running frames; the following second of frames lets the refresh
    // happen. 30 min is 1800 s, less 125 s is 1675 s, or 27m 55s. The frames themselves take
    // nothing off the remaining time.
    FrameDriver::AdvanceClock(125);  // the clock stands still otherwise
    FrameDriver::RunFor(1.0);
    EXPECT_EQ(TextOf(w, "Panel/Part2/Subtitle"), "Hungry again in 27m 55s");
}

TEST(PetEatingText, HoursFromOneHourOnElseMinutesAndSeconds) {
    struct Case {
        double seconds;
        const char* text;
    };
    // The cases sit on the edges: 3600 s switches to hours while 3599 s stays in minutes, 5 h 7
    // min 30 s drops its seconds, a time already past reads as zero, and 30 hours are not split
    // into days.
    const Case cases[] = {{5 * 3600 + 7 * 60 + 30, "05h 07m"}, {3600, "01h 00m"},   {3599, "59m 59s"},
                          {61, "01m 01s"},                     {0, "00m 00s"},      {-90, "00m 00s"},
                          {30 * 3600 + 60, "30h 01m"}};
    for (const Case& c : cases)
        EXPECT_EQ(PetEatingWindow::LeftTimeText(TimeSpan::FromSeconds(c.seconds)), c.text) << c.seconds;
}

TEST_F(PetEating, EachWayOutContinuesOnceAfterTheHide) {
    struct Case {
        const char* button;
        Strings events;
    };
    // Ok reports no action of its own, while the close button reports one. Both are tapped twice
    // below, so the single entry also shows that the second tap reports nothing.
    const Case cases[] = {{"Panel/Part2/Ok", {}}, {"Panel/Close", {"puppy_fed_popup_action action=close"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // The fixture and its harness serve both cases, so the count has to start afresh for each
        // opening.
        continued = 0;
        PetEatingWindow* w = Open();
        H::Settle();
        H::Tap(w, "Panel/Part2/Ok");
        EXPECT_TRUE(h.Windows().IsOpened<PetEatingWindow>()) << "part two takes no tap before it shows";
        H::Tap(w, "Panel/Part1/Skip");
        FrameDriver::RunFor(0.65);
        H::Tap(w, c.button);
        H::Tap(w, c.button);
        // The taps have only started the hide, and no frame has run since, so the callback must
        // still be waiting.
        EXPECT_EQ(continued, 0);
        w->Close();  // completes the hide under way, then hides again
        EXPECT_EQ(continued, 1);
        EXPECT_FALSE(openWhenContinued);
        EXPECT_EQ(PetPlays(w->PetView()), "nothing") << "the pet is reset";
        // Lets the second hide, started by Close, run out; its end must not call the callback
        // again.
        FrameDriver::RunFor(0.4);
        EXPECT_EQ(continued, 1) << "once per Initialize";
        Strings expected{"puppy_happy_popup_show"};
        expected.insert(expected.end(), c.events.begin(), c.events.end());
        EXPECT_EQ(h.EventsFrom("puppy_happy_popup_show"), expected);
        H::Settle();
    }
}

TEST(PetTutorialWindow, ItMarksItselfShownAtOnceShowsLateAndClosesOnce) {
    const char* buttons[] = {"Panel/Continue", "Panel/Back"};
    for (const char* button : buttons) {
        SCOPED_TRACE(button);
        H h;
        // The flag lives in the prefs and the previous round has set it, so without the delete the
        // checks below would pass even if this window wrote nothing.
        engine::PlayerPrefs::DeleteKey("pet_tut_showed");
        int closed = 0;
        bool openWhenClosed = true;
        auto* w = h.Windows().OpenWindow<lm::PetTutorialWindow>();
        w->Initialize([&] {
            ++closed;
            openWhenClosed = h.Windows().IsOpened<lm::PetTutorialWindow>();
        });
        // No frame has run since Initialize, so the flag is written there and not when the window
        // becomes visible. HasKey proves the key was stored, and GetBool with a false default
        // proves its value is true.
        EXPECT_TRUE(engine::PlayerPrefs::HasKey("pet_tut_showed"));
        EXPECT_TRUE(lm::PlayerPrefsExtensions::GetBool("pet_tut_showed", false));
        EXPECT_EQ(h.EventsFrom("bone_tutorial_show"), Strings{"bone_tutorial_show"});
        FrameDriver::Step();
        EXPECT_EQ(PetPlays(w->PetView()), "simple");
        // At 0.65 s the window is still fully transparent; 0.4 s later, about 1.05 s in, it must
        // be fully visible. Changing the delay or the fade means adjusting both waits.
        FrameDriver::RunFor(0.65);  // the shadow, then the wait
        EXPECT_EQ(w->GetComponent<engine::CanvasGroup>()->alpha(), 0.0f);
        FrameDriver::RunFor(0.4);
        EXPECT_EQ(w->GetComponent<engine::CanvasGroup>()->alpha(), 1.0f);
        H::Tap(w, button);
        // The second tap lands while the window is closing and must not lead to a second callback.
        H::Tap(w, button);
        EXPECT_EQ(closed, 0);
        FrameDriver::RunFor(0.6);
        EXPECT_EQ(closed, 1);
        EXPECT_FALSE(openWhenClosed);
        EXPECT_EQ(PetPlays(w->PetView()), "nothing");
        // Closing a window that is already closed must leave the count at one.
        w->Close();
        FrameDriver::RunFor(0.2);
        EXPECT_EQ(closed, 1);
    }
}

TEST(NoRewardsTodayWindow, OkAndCloseReportNoGiftCloseAndRunTheActionAfterTheHide) {
    const char* buttons[] = {"Panel/Ok", "Panel/Close"};
    for (const char* button : buttons) {
        SCOPED_TRACE(button);
        H h;
        int closed = 0;
        bool openWhenClosed = true;
        auto* w = h.Windows().OpenWindow<lm::NoRewardsTodayWindow>();
        w->Initialize([&] {
            ++closed;
            openWhenClosed = h.Windows().IsOpened<lm::NoRewardsTodayWindow>();
        });
        H::Settle();
        H::Tap(w, button);
        // Splits the hide in two: at 0.2 s it is still running and the action must wait, by 0.6 s
        // it has ended and the action has run once.
        FrameDriver::RunFor(0.2);
        EXPECT_EQ(closed, 0) << "still hiding";
        FrameDriver::RunFor(0.4);
        EXPECT_EQ(closed, 1);
        EXPECT_FALSE(openWhenClosed);
        w->Close();
        FrameDriver::RunFor(0.2);
        EXPECT_EQ(closed, 1);
        // The list is read after both the tap and the direct Close. It holds two no_gift_close
        // entries although the action ran once, so the report is not limited to once per showing
        // as the callback is.
        EXPECT_EQ(h.EventsFrom("bonus_gift_popup_show"),
                  (Strings{"bonus_gift_popup_show", "bonus_gift_popup_action action=no_gift_close",
                           "bonus_gift_popup_action action=no_gift_close"}));
    }
}

}  // namespace
