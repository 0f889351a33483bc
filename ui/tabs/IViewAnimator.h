#pragma once
// Something that shows and hides itself, at once or as a tween.

#include "engine/tween/Sequence.h"

namespace lm {

class IViewAnimator {
public:
    virtual ~IViewAnimator() = default;
    virtual void HideFast() = 0;
    virtual void ShowFast() = 0;
    virtual engine::Sequence Hide() = 0;
    virtual engine::Sequence Show() = 0;
};

}  // namespace lm
