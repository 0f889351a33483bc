#pragma once
// The status bar on Android, through the status-bar plugin
// (engine/native/StatusBarPlugin.h): made once, it registers the current
// activity (AndroidTools) with the plugin; the theme goes to the plugin as
// its number (Light 0, Black 1).

#include "services/device/IStatusBar.h"

namespace lm {

class StatusBarAndroid : public IStatusBar {
public:
    StatusBarAndroid();
    void SetActive(bool active, StatusBarTheme theme) override;
    void SetTheme(StatusBarTheme theme) override;
    int BarHeight() override;
};

}  // namespace lm
