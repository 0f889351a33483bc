#pragma once
// Copies one rectangle's size to others once the layout has settled: two
// frames after it starts, every rectangle of `_childs` gets `_original`'s size.

#include <vector>

#include "engine/routine/Routine.h"

namespace engine {
class RectTransform;
}

namespace lm {

class CopyRectTransformComponentValues : public engine::RoutineHost {
public:
    engine::RectTransform* _original = nullptr;
    std::vector<engine::RectTransform*> _childs;

    void Start() override;

private:
    engine::Routine CopyAfterLayout();
};

}  // namespace lm
