#pragma once
// The button look of a tab: normal, highlighted while its tab is current,
// disabled while locked, each with its title and background colours; a
// shadow under the current tab, whose badge goes when it becomes current.
// A press keeps the colours the button had.

#include "engine/canvas/Geometry.h"
#include "engine/canvas/widgets/Button.h"

namespace engine {
class Graphic;
class Text;
}  // namespace engine

namespace UI {

class AButtonBadge;

class TabButton : public engine::Button {
public:
    struct Colors {
        engine::Color normalText, highlightedText, disabledText;
        engine::Color normalBg, highlightedBg, disabledBg;
    };

    bool ActiveTab() const { return _activeTab; }
    void SetActiveTab(bool value);
    bool LockTab() const { return _lockTab; }
    void SetLockTab(bool value);

    void UpdateState();
    void UpdateColors(engine::SelectionState state);
    // With the state the tab's being current gives: highlighted or normal.
    void UpdateColors();

    // Template parts; the background and the badge may be absent.
    void SetParts(engine::Text* title, engine::Graphic* bg, engine::Object* shadow, AButtonBadge* badge,
                  const Colors& colors);
    engine::Text* Title() const { return _buttonTitle; }
    engine::Graphic* Background() const { return _bg; }
    engine::Object* Shadow() const { return _shadow; }

protected:
    void DoStateTransition(engine::SelectionState state, bool instant) override;

private:
    engine::Text* _buttonTitle = nullptr;
    engine::Graphic* _bg = nullptr;
    engine::Object* _shadow = nullptr;
    AButtonBadge* _badge = nullptr;
    Colors _colors{};
    bool _activeTab = false;
    bool _lockTab = false;
};

}  // namespace UI
