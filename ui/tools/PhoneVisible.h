#pragma once
// Keeps its object only on phones: when it wakes up, the object stays active
// exactly when the device is not a tablet.

#include "engine/core/Object.h"

namespace lm {

class PhoneVisible : public engine::Component {
public:
    void Awake() override;
};

}  // namespace lm
