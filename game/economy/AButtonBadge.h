#pragma once
// A badge on a tab button, told to go when its tab becomes active. The game
// has no concrete badge; a tab button without one skips the call.

#include "engine/core/Object.h"

namespace UI {

class AButtonBadge : public engine::Component {
public:
    virtual void DisableBadge() = 0;
};

}  // namespace UI
