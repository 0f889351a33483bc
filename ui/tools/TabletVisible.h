#pragma once
// Keeps its object only on tablets: when it wakes up, the object stays active
// exactly when the device is a tablet.

#include "engine/core/Object.h"

namespace lm {

class TabletVisible : public engine::Component {
public:
    void Awake() override;
};

}  // namespace lm
