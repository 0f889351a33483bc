#pragma once
// The page behind a tab: shows and hides towards a side, prepares itself,
// and may hold the action a click on its current tab repeats.

#include <functional>

#include "ui/tabs/IViewAnimator.h"
#include "ui/windows/Side.h"

namespace lm {

class IPageAnimator : public IViewAnimator {
public:
    using IViewAnimator::Hide;
    using IViewAnimator::Show;
    virtual const std::function<void()>& OnClickRepeat() const = 0;
    virtual void InitializeOnRepeatAction(std::function<void()> action) = 0;
    virtual engine::Sequence Show(Side side) = 0;
    virtual engine::Sequence Hide(Side side) = 0;
    virtual void Prepare() = 0;
};

}  // namespace lm
