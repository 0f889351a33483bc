#pragma once
// A tab of a TabSystem<T>: its value, its page and its looks. The tab's value
// is set on the template.

#include <functional>
#include <utility>

#include "engine/core/Object.h"
#include "ui/tabs/IPageAnimator.h"
#include "ui/tabs/ITabBehaviour.h"

namespace lm {

template <typename T>
class TabSystem;

template <typename T>
class ATab : public engine::Component, public ITabBehaviour {
public:
    T Tab{};

    const std::function<void()>& OnClickRepeat() const override { return _onClickRepeat; }
    void InitializeOnRepeatAction(std::function<void()> action) override { _onClickRepeat = std::move(action); }
    void Active(bool active) override {
        if (active) Activate();
        else Deactivate();
    }

    // The tab's page; null for a tab without one.
    virtual IPageAnimator* PageAnimator() const = 0;
    virtual void Activate() = 0;
    virtual void Deactivate() = 0;
    virtual void SetActiveBadge(bool active) = 0;
    virtual void Initialize(TabSystem<T>* tabSystem) = 0;
    virtual void SetLocked(bool locked) = 0;
    virtual void Dispose() = 0;

private:
    std::function<void()> _onClickRepeat;
};

}  // namespace lm
