#pragma once
// The status bar on iOS: the system shows it; nothing to show, hide or
// theme here, and its height is the strip above the safe area, as in the
// editor.

#include "services/device/IStatusBar.h"

namespace lm {

class StatusBarIOS : public IStatusBar {
public:
    void SetActive(bool active, StatusBarTheme theme) override;
    void SetTheme(StatusBarTheme theme) override;
    int BarHeight() override;
};

}  // namespace lm
