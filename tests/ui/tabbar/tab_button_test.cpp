// A tab's button look: (locked, current, the state the button asks for) ->
// the title's and background's colours and the shadow; the badge goes when
// the tab becomes current. And a page indicator's dot.
#include <gtest/gtest.h>

#include <string>

#include "engine/canvas/RectTransform.h"
#include "engine/canvas/UIFactory.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/graphics/Text.h"
#include "game/economy/AButtonBadge.h"
#include "support/TestEnv.h"
#include "ui/tabbar/PaginationItem.h"
#include "ui/tabbar/TabButton.h"

namespace {

using engine::Color;
using engine::SelectionState;

// Text colours differ only in red and backgrounds only in green, so a look mixed up with another,
// or a text colour put on the background, fails the comparison.
const Color kNormalText{0.1f, 0, 0, 1}, kHighlightedText{0.2f, 0, 0, 1}, kDisabledText{0.3f, 0, 0, 1};
const Color kNormalBg{0, 0.1f, 0, 1}, kHighlightedBg{0, 0.2f, 0, 1}, kDisabledBg{0, 0.3f, 0, 1};

// Counts the calls, so a test can tell one switch-off from none or several.
class CountingBadge : public UI::AButtonBadge {
public:
    int disabled = 0;
    void DisableBadge() override { ++disabled; }
};

// The button with its state transition reachable, as the button's pointer states call it.
class Button : public UI::TabButton {
public:
    // Opens the inherited transition to the tests, so that a state can be asked for without a
    // pointer.
    void Transition(SelectionState s) { DoStateTransition(s, true); }
};

// Plain pointers to what Make created; the engine's objects own the components, not this struct.
struct Parts {
    Button* button = nullptr;
    engine::Text* title = nullptr;
    engine::Image* bg = nullptr;
    engine::Object* shadow = nullptr;
    CountingBadge* badge = nullptr;
};

// Builds a new tab for each call, so no look carries over from an earlier case. The background,
// button and badge sit on the tab's own object, while the title and the shadow are children. The
// six colours go in as normal, highlighted and disabled, first for the text and then for the
// background.
Parts Make() {
    Parts p;
    engine::RectTransform* rect = engine::UIFactory::CreateObject("Tab");
    p.bg = rect->GetObject().AddComponent<engine::Image>();
    p.button = rect->GetObject().AddComponent<Button>();
    p.title = engine::UIFactory::CreateObject("Label", rect)->GetObject().AddComponent<engine::Text>();
    p.shadow = &engine::UIFactory::CreateObject("Shadow", rect)->GetObject();
    p.badge = rect->GetObject().AddComponent<CountingBadge>();
    p.button->SetParts(p.title, p.bg, p.shadow, p.badge,
                       {kNormalText, kHighlightedText, kDisabledText, kNormalBg, kHighlightedBg, kDisabledBg});
    return p;
}

enum class Look { Normal, Highlighted, Disabled };

// What is set on the button, then the look and shadow it must end with.
struct LookCase {
    const char* name;
    bool locked;
    // Whether the tab is the selected one; a lock outranks it for both the colours and the shadow.
    bool current;
    // A state the button asks for after the look was set (Normal: none asked).
    std::optional<SelectionState> asked;
    Look look;
    bool shadow;
};

TEST(TabButton, LockAndCurrentAndTheAskedStateGiveTheColoursAndTheShadow) {
    // The first four rows cover each pairing of lock and current. The others ask for a pointer
    // state afterwards and expect no change: a hovered tab that is not current stays normal, and a
    // current tab returning to the normal state stays highlighted.
    const LookCase cases[] = {
        {"not current", false, false, std::nullopt, Look::Normal, false},
        {"current", false, true, std::nullopt, Look::Highlighted, true},
        {"locked and current", true, true, std::nullopt, Look::Disabled, false},
        {"locked", true, false, std::nullopt, Look::Disabled, false},
        {"hovered, not current", false, false, SelectionState::Highlighted, Look::Normal, false},
        {"released, current", false, true, SelectionState::Normal, Look::Highlighted, true},
        {"pressed keeps the current look", false, true, SelectionState::Pressed, Look::Highlighted, true},
        {"pressed keeps the other look", false, false, SelectionState::Pressed, Look::Normal, false},
        {"selected keeps the look", false, true, SelectionState::Selected, Look::Highlighted, true},
    };
    for (const LookCase& c : cases) {
        SCOPED_TRACE(c.name);
        Parts p = Make();
        // The lock comes second, so in "locked and current" it has to replace a highlighted look
        // that is already set: disabled colours and no shadow.
        p.button->SetActiveTab(c.current);
        p.button->SetLockTab(c.locked);
        if (c.asked) p.button->Transition(*c.asked);
        // The expected colours come from the row's look alone, so title and background are always
        // checked as a pair.
        const Color text = c.look == Look::Normal ? kNormalText : c.look == Look::Highlighted ? kHighlightedText : kDisabledText;
        const Color bg = c.look == Look::Normal ? kNormalBg : c.look == Look::Highlighted ? kHighlightedBg : kDisabledBg;
        EXPECT_EQ(p.title->color(), text);
        EXPECT_EQ(p.bg->color(), bg);
        EXPECT_EQ(p.shadow->ActiveSelf(), c.shadow);
        // Only the lock decides this; a tab that is merely not current can still be pressed.
        EXPECT_EQ(p.button->interactable(), !c.locked);
    }
}

// Making the tab not current leaves the badge alone; making it current calls the badge once. The
// colour refresh then has to work from the state the button remembers.
TEST(TabButton, BecomingCurrentSwitchesTheBadgeOffAndTheGenericRefreshFollowsTheTab) {
    Parts p = Make();
    p.button->SetActiveTab(false);
    EXPECT_EQ(p.badge->disabled, 0);
    p.button->SetActiveTab(true);
    EXPECT_EQ(p.badge->disabled, 1);
    // White is none of the six colours, so the next check passes only if UpdateColors really
    // writes the title again.
    p.title->SetColor(Color::White());
    p.button->UpdateColors();
    EXPECT_EQ(p.title->color(), kHighlightedText);
}

TEST(PaginationItem, TheDotShowsItsOnOrOffObjectAndTakesTheColourWhenOn) {
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        engine::RectTransform* rect = engine::UIFactory::CreateObject("Dot");
        auto* item = rect->GetObject().AddComponent<UI::PaginationItem>();
        engine::Object* objOn = &engine::UIFactory::CreateObject("On", rect)->GetObject();
        engine::Object* objOff = &engine::UIFactory::CreateObject("Off", rect)->GetObject();
        auto* dot = rect->GetObject().AddComponent<engine::Image>();
        // White marks the untouched state: when the dot is off, the given colour must be ignored
        // and white must remain.
        dot->SetColor(Color::White());
        item->SetParts(objOn, objOff, dot);
        item->UpdateView(on, kHighlightedBg);
        EXPECT_EQ(objOn->ActiveSelf(), on);
        // Exactly one of the two objects is active in either state.
        EXPECT_EQ(objOff->ActiveSelf(), !on);
        EXPECT_EQ(dot->color(), on ? kHighlightedBg : Color::White());
    }
}

}  // namespace
