#pragma once
// One implementation of the device's status bar.

#include "services/device/StatusBarTheme.h"

namespace lm {

class IStatusBar {
public:
    virtual ~IStatusBar() = default;
    virtual void SetActive(bool active, StatusBarTheme theme) = 0;
    virtual void SetTheme(StatusBarTheme theme) = 0;
    // Its height in pixels.
    virtual int BarHeight() = 0;
};

}  // namespace lm
