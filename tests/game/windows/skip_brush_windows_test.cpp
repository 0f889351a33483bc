// The skip confirmation and the brush window as the game screen opens them:
// what each button reports and runs, the badge, the brush stored with its
// colour reset (the same brush again too), the selected frame, a sample
// without its callback, and a closing window that takes no second tap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/canvas/graphics/Text.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/economy/BrushesManager.h"
#include "game/windows/BrushTemplateView.h"
#include "game/windows/ChangeBrushesWindow.h"
#include "game/windows/ConfirmSkipLevelWindow.h"
#include "support/FrameDriver.h"
#include "support/GameWindowsHarness.h"
#include "ui/windows/WindowsManager.h"

namespace {

using Client::Brushes;
using Client::BrushesManager;
using Client::ChangeBrushesWindow;
using Client::ConfirmSkipLevelWindow;
using H = lmtest::GameWindowsHarness;
using Strings = std::vector<std::string>;

// Reads the badge as the player sees it, so the tests check the text and not the number handed to
// Initialize.
std::string BadgeText(ConfirmSkipLevelWindow* w) {
    return w->GetObject().Find("Panel/Badge/Cost")->GetComponent<engine::Text>()->text();
}

// Each case gets a harness of its own, so neither an open window nor an event carries over to the
// next button.
TEST(ConfirmSkipLevelWindow, EachButtonReportsItsActionAndOnlySkipRunsTheSkip) {
    struct Case {
        const char* button;
        const char* action;
        int skips;
    };
    const Case cases[] = {{"Panel/Skip", "yes", 1}, {"Panel/No", "no", 0}, {"Panel/Back", "close", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        H h;
        int skips = 0;
        // Noted inside the callback, because the window is already closed by the time Tap returns
        // and the order could no longer be seen.
        bool openWhenSkipped = false;
        auto* w = h.Windows().OpenWindow<ConfirmSkipLevelWindow>();
        w->Initialize(70, [&] {
            ++skips;
            openWhenSkipped = h.Windows().IsOpened<ConfirmSkipLevelWindow>();
        });
        EXPECT_EQ(BadgeText(w), "70");
        H::Settle();
        H::Tap(w, c.button);
        EXPECT_EQ(skips, c.skips);
        EXPECT_EQ(openWhenSkipped, c.skips > 0) << "the skip runs before the window closes";
        EXPECT_FALSE(h.Windows().IsOpened<ConfirmSkipLevelWindow>());
        // The whole list is compared, so a second action event or a second show event would fail
        // the test too.
        EXPECT_EQ(h.EventsFrom("skip_lvl_popup_show"),
                  (Strings{"skip_lvl_popup_show", std::string("skip_lvl_popup_action action=") + c.action}));
        // Lets the hide play out and counts again, to catch a skip that runs a second time at its
        // end.
        H::Settle();
        EXPECT_EQ(skips, c.skips);
    }
}

// A price of 0 is shown as a number and not as an empty badge. Of the three taps only the first
// counts: the later Skip and No neither run anything nor report an action.
TEST(ConfirmSkipLevelWindow, AFreeSkipShowsZeroAndATapOnAClosingWindowCountsOnce) {
    H h;
    int skips = 0;
    auto* w = h.Windows().OpenWindow<ConfirmSkipLevelWindow>();
    w->Initialize(0, [&] { ++skips; });
    EXPECT_EQ(BadgeText(w), "0");
    H::Settle();
    H::Tap(w, "Panel/Skip");
    H::Tap(w, "Panel/Skip");  // the very next frame, while the hide starts
    H::Tap(w, "Panel/No");
    H::Settle();
    EXPECT_EQ(skips, 1);
    EXPECT_EQ(h.EventsFrom("skip_lvl_popup_show"), (Strings{"skip_lvl_popup_show", "skip_lvl_popup_action action=yes"}));
}

// The harness is a member, so it exists before SetUp stores the brush. Open records each change as
// a line of text, which lets a test check the brush, the colour and the window's state in one
// comparison.
class BrushWindow : public ::testing::Test {
protected:
    // Colour 5 is chosen because it is not zero; from zero, a reset of the colour could not be
    // seen.
    void SetUp() override {
        BrushesManager::SetCurrentBrush(Brushes::brush_3);
        BrushesManager::SetCurrentBrushColorIndex(5);
    }
    // The callback reads the stored brush when it is called, not afterwards. A line such as
    // "brush_6 colour 0 open" therefore proves that the brush and colour were stored first and the
    // window was still open.
    ChangeBrushesWindow* Open() {
        auto* w = h.Windows().OpenWindow<ChangeBrushesWindow>();
        w->Initialize([this] {
            changes.push_back(std::string(engine::EnumName(BrushesManager::CurrentBrush())) + " colour " +
                              std::to_string(BrushesManager::CurrentBrushColorIndex()) +
                              (h.Windows().IsOpened<ChangeBrushesWindow>() ? " open" : " closed"));
        });
        H::Settle();
        return w;
    }
    // Returns every framed sample and not just the first, so a frame left on the old brush shows
    // up as an extra entry.
    static Strings Selected(ChangeBrushesWindow* w) {
        Strings out;
        for (int i = 0; i < 8; ++i) {
            const std::string name = "Panel/Brushes/Brush_" + std::to_string(i);
            if (w->GetObject().Find(name + "/Selected")->ActiveSelf()) out.push_back(name);
        }
        return out;
    }
    H h;
    Strings changes;
};

// The position in the list, the number in the object's name and the brush's enum value must agree,
// because the tests pick a sample by its name and expect the brush of that number.
TEST_F(BrushWindow, ItFramesTheCurrentBrushAndReportsItsOpening) {
    ChangeBrushesWindow* w = Open();
    ASSERT_EQ(w->BrushTemplateViews().size(), 8u);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(static_cast<int>(w->BrushTemplateViews()[i]->Type()), i);
    EXPECT_EQ(Selected(w), Strings{"Panel/Brushes/Brush_3"});
    EXPECT_EQ(h.EventsFrom("brushes_show"), Strings{"brushes_show"});
}

TEST_F(BrushWindow, ATappedBrushIsStoredWithColourZeroAndTheWindowCloses) {
    struct Case {
        const char* sample;
        const char* brush;
        int stored;
    };
    // The selected brush again resets the colour too.
    const Case cases[] = {{"Panel/Brushes/Brush_6", "brush_6", 6}, {"Panel/Brushes/Brush_3", "brush_3", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sample);
        // The pass before left the colour at 0, so it is set again to make this pass's reset
        // visible.
        BrushesManager::SetCurrentBrushColorIndex(5);
        changes.clear();
        ChangeBrushesWindow* w = Open();
        H::Tap(w, c.sample);
        EXPECT_EQ(changes, Strings{std::string(c.brush) + " colour 0 open"});
        // The frame moves to the tapped sample even though the window is on its way out.
        EXPECT_EQ(Selected(w), Strings{c.sample});
        EXPECT_FALSE(h.Windows().IsOpened<ChangeBrushesWindow>());
        // Reads the preferences by their keys and not through the manager, so the values are
        // proven to be stored. The default of -1 is no valid result and exposes a key that was
        // never written.
        EXPECT_EQ(engine::PlayerPrefs::GetInt("cbk", -1), c.stored);
        EXPECT_EQ(engine::PlayerPrefs::GetInt("cbcik", -1), 0);
        // Both passes share one harness, yet only two events are expected: the list begins at the
        // latest brushes_show.
        EXPECT_EQ(h.EventsFrom("brushes_show", "style"),
                  (Strings{"brushes_show", std::string("brushes_action style=") + c.brush}));
        // Lets the hide finish before the next pass opens the same window.
        H::Settle();
    }
}

// Leaving by Back is reported as a style of "close", but it runs no callback and keeps the brush
// and colour from SetUp.
TEST_F(BrushWindow, BackClosesWithoutAChange) {
    ChangeBrushesWindow* w = Open();
    H::Tap(w, "Panel/Back");
    H::Settle();
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(BrushesManager::CurrentBrush(), Brushes::brush_3);
    EXPECT_EQ(BrushesManager::CurrentBrushColorIndex(), 5);
    EXPECT_EQ(h.EventsFrom("brushes_show", "style"), (Strings{"brushes_show", "brushes_action style=close"}));
    EXPECT_FALSE(h.Windows().IsOpenedAny());
}

// Opens the window directly, because the fixture's Open would initialise it. Without a callback a
// sample must store nothing and leave the window open, so that it can still be initialised.
TEST_F(BrushWindow, ASampleTappedBeforeTheWindowIsInitialisedDoesNothing) {
    auto* w = h.Windows().OpenWindow<ChangeBrushesWindow>();
    H::Settle();
    H::Press(w, "Panel/Brushes/Brush_1");
    H::Settle();
    EXPECT_EQ(BrushesManager::CurrentBrush(), Brushes::brush_3);
    EXPECT_EQ(BrushesManager::CurrentBrushColorIndex(), 5);
    EXPECT_TRUE(h.Windows().IsOpened<ChangeBrushesWindow>());
    EXPECT_TRUE(h.EventsFrom("brushes").empty());
}

}  // namespace
