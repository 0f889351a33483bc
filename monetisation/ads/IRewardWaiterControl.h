/*
 * Lets code set one boolean on an object without knowing its concrete class.
 */
#pragma once

namespace lm {

class IRewardWaiterControl {
public:
    virtual ~IRewardWaiterControl() = default;
    virtual void SetCancelRewardWaiting(bool value) = 0;
};

}  // namespace lm
