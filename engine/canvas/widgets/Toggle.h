#pragma once
// An on/off control: a click flips it. The check graphic shows while it is on
// (its tint alpha fades to 1 or 0).

#include "engine/canvas/widgets/Selectable.h"
#include "engine/core/Event.h"

namespace engine {

class Toggle : public Selectable, public IPointerClickHandler {
public:
    bool isOn() const { return _isOn; }
    // Raises onValueChanged when the value changes.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);
    Event<bool>& onValueChanged() { return _changed; }

    Graphic* graphic() const { return _graphic.Get(); }
    void SetGraphic(Graphic* g);

    void OnPointerClick(PointerEventData& d) override;
    void OnEnable() override;

private:
    void Set(bool value, bool notify);
    void ShowGraphic(bool instant);
    bool _isOn = true;
    Weak<Graphic> _graphic;
    Event<bool> _changed;
};

}  // namespace engine
