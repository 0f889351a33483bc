#pragma once
// The desktop's status bar: there is none to show or theme; its height is
// the display's status-bar height (0 for a desktop window).

#include "services/device/IStatusBar.h"

namespace lm {

class StatusBarDesktop : public IStatusBar {
public:
    void SetActive(bool active, StatusBarTheme theme) override;
    void SetTheme(StatusBarTheme theme) override;
    int BarHeight() override;
};

}  // namespace lm
