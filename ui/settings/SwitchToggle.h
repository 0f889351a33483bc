#pragma once
// An animated on/off toggle: follows the toggle on its object. A change of
// value sets the animator's parameter "switch-on" or "switch-off"; when the
// object is enabled again after a change, the matching state plays at once,
// so a switch hidden mid-move shows its value when it comes back.

#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace lm {

class SwitchAnimator;

class SwitchToggle : public engine::Component {
public:
    static constexpr const char* kStatePrefix = "switch-";

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    SwitchAnimator* switchAnimator = nullptr;
    bool active = false;
    bool initialized = false;

private:
    void OnValueChanged(bool value);
    engine::Connection _changed;
};

}  // namespace lm
