#pragma once
// The status-bar plugin (com.kolbrin.crateyard.StatusBar): registered once
// with the activity, then shows or hides the system status bar with a theme
// (0 light, 1 black), sets the theme, and reports the bar's height in pixels.
// The desktop has no system bar: its form keeps what it was told and reports
// the display's status-bar height (DisplayMetrics.h; 0 on the desktop).

#include <memory>

#include "engine/native/AndroidActivity.h"

namespace engine::native {

class IStatusBarPlugin {
public:
    virtual ~IStatusBarPlugin() = default;
    virtual void InitializeActivity(ActivityHandle activity) = 0;
    virtual void SetActive(bool active, int theme) = 0;
    virtual void SetThemeStatusBar(int theme) = 0;
    virtual int GetHeight() = 0;
};

IStatusBarPlugin& StatusBarPlugin();
void SetStatusBarPlugin(std::shared_ptr<IStatusBarPlugin> plugin);

class DesktopStatusBarPlugin : public IStatusBarPlugin {
public:
    void InitializeActivity(ActivityHandle activity) override { _activity = activity; }
    void SetActive(bool active, int theme) override {
        _active = active;
        _theme = theme;
    }
    void SetThemeStatusBar(int theme) override { _theme = theme; }
    int GetHeight() override;

    ActivityHandle Activity() const { return _activity; }
    bool Active() const { return _active; }
    int Theme() const { return _theme; }

private:
    ActivityHandle _activity;
    bool _active = true;
    int _theme = 0;
};

}  // namespace engine::native
