#pragma once
// The base of pointer-driven controls: an interactable flag, the pointer
// state (inside, down, selected) and the visual state that follows it.
//
// The state is disabled when the control or a canvas group above it is not
// interactable; otherwise pressed while a press that began on it lasts,
// selected while it is the selected control, highlighted while the pointer is
// over it, and normal. Each change calls DoStateTransition, which subclasses
// may override; the default tints the target graphic with the state's colour.

#include "engine/canvas/events/EventHandlers.h"
#include "engine/canvas/graphics/Graphic.h"
#include "engine/core/Object.h"

namespace engine {

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

struct ColorBlock {
    Color normal = Color::White();
    Color highlighted{0.9607843f, 0.9607843f, 0.9607843f, 1};
    Color pressed{0.7843137f, 0.7843137f, 0.7843137f, 1};
    Color selected{0.9607843f, 0.9607843f, 0.9607843f, 1};
    Color disabled{0.7843137f, 0.7843137f, 0.7843137f, 0.5f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;  // real seconds
    const Color& For(SelectionState s) const;
};

enum class SelectableTransition { None, ColorTint };

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    bool interactable() const { return _interactable; }
    void SetInteractable(bool value);
    // The own flag and every canvas group above.
    bool IsInteractable() const;

    // Unless set, the graphic on the same object.
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* g);
    SelectableTransition transition() const { return _transition; }
    void SetTransition(SelectableTransition t) { _transition = t; }
    const ColorBlock& colors() const { return _colors; }
    void SetColors(const ColorBlock& c);

    SelectionState currentSelectionState() const;
    bool IsPointerInside() const { return _inside; }
    bool IsPointerDown() const { return _down; }
    bool IsSelected() const { return _selected; }
    // Makes this the selected control.
    void Select();

    void OnPointerDown(PointerEventData& d) override;
    void OnPointerUp(PointerEventData& d) override;
    void OnPointerEnter(PointerEventData& d) override;
    void OnPointerExit(PointerEventData& d) override;

    // Called by PointerInput when the selection moves, and by canvas groups.
    void OnSelect();
    void OnDeselect();
    void OnCanvasGroupChanged();

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Shows a state; instant skips the fade.
    virtual void DoStateTransition(SelectionState state, bool instant);
    void EvaluateAndTransition(bool instant = false);

private:
    bool _interactable = true;
    mutable Weak<Graphic> _target;
    bool _targetSet = false;
    SelectableTransition _transition = SelectableTransition::ColorTint;
    ColorBlock _colors;
    bool _inside = false;
    bool _down = false;
    bool _selected = false;
    bool _groupsAllow = true;
};

}  // namespace engine
