#pragma once
// What a tab offers besides its page: the repeat action and its activation.

#include <functional>

namespace lm {

class ITabBehaviour {
public:
    virtual ~ITabBehaviour() = default;
    virtual const std::function<void()>& OnClickRepeat() const = 0;
    virtual void InitializeOnRepeatAction(std::function<void()> action) = 0;
    virtual void Active(bool active) = 0;
};

}  // namespace lm
