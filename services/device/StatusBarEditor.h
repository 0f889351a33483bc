#pragma once
// The status bar in the editor: nothing to show, hide or theme; its height
// is the strip of the screen above the safe area.

#include "services/device/IStatusBar.h"

namespace lm {

class StatusBarEditor : public IStatusBar {
public:
    void SetActive(bool active, StatusBarTheme theme) override;
    void SetTheme(StatusBarTheme theme) override;
    int BarHeight() override;

    // The screen height minus the safe area's height and its bottom edge
    // (engine/native/DisplayMetrics.h), in pixels, truncated toward zero.
    static int HeightAboveSafeArea();
};

}  // namespace lm
