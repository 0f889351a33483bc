#pragma once
// The page behind a tab, as a component. The side of a show or hide is not
// used: both forms play the page's own animation.

#include <functional>
#include <utility>

#include "engine/core/Object.h"
#include "ui/tabs/IPageAnimator.h"

namespace lm {

class AMonoPageAnimator : public engine::Component, public IPageAnimator {
public:
    using IPageAnimator::Hide;
    using IPageAnimator::Show;

    const std::function<void()>& OnClickRepeat() const override { return _onClickRepeat; }
    void InitializeOnRepeatAction(std::function<void()> action) override { _onClickRepeat = std::move(action); }
    virtual void Dispose() {}
    engine::Sequence Show(Side /*side*/) override { return Show(); }
    engine::Sequence Hide(Side /*side*/) override { return Hide(); }

private:
    std::function<void()> _onClickRepeat;
};

}  // namespace lm
