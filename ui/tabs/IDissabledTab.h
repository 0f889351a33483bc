#pragma once
// A tab that can be switched off: a click on it while off is reported to it
// instead of changing the tab.

namespace lm {

class IDissabledTab {
public:
    virtual ~IDissabledTab() = default;
    virtual bool IsActive() const = 0;
    virtual void OnDisabledClicked() = 0;
    virtual void SetLockTabButton(bool locked) = 0;
};

}  // namespace lm
