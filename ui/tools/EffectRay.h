#pragma once
// The holder of a ray effect's parts: the ray template, the root the rays go
// under, their count and angle, and the rays made. It has no behaviour.

#include <vector>

#include "engine/core/Object.h"

namespace engine {
class RectTransform;
}

namespace lm {

class EffectRay : public engine::Component {
public:
    engine::Object* _itemRay = nullptr;
    engine::RectTransform* _root = nullptr;
    int _countItems = 0;
    float _angle = 0.0f;
    std::vector<engine::Object*> _items;
};

}  // namespace lm
