#pragma once
// The two-state look of a switch: SetState stores the state and shows it,
// Switch inverts it. Each kind shows the state its own way (OnSwitched).

#include "engine/core/Object.h"

namespace lm {

class ASwitcher : public engine::Component {
public:
    void SetState(bool activate);
    void Switch();
    bool IsActive() const { return _isActive; }

protected:
    virtual void OnSwitched() = 0;
    bool _isActive = false;
};

}  // namespace lm
