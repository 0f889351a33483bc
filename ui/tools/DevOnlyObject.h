#pragma once
// Marks a developer-only object: it switches its object off when it wakes
// up, so such objects never show.

#include "engine/core/Object.h"

namespace lm {

class DevOnlyObject : public engine::Component {
public:
    void Awake() override { GetObject().SetActive(false); }
};

}  // namespace lm
