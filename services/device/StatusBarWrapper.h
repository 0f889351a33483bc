#pragma once
// The status bar: shown or hidden with a theme, re-applied when the app
// regains focus (and hidden while it has lost it), and its height for the
// screen metrics. Before Initialize nothing is applied and the height is 0;
// the wanted state is kept and applied once a bar exists.
//
// Initialize makes the bar and the hidden persistent object
// "StatusBarWrapper" whose component receives the app's focus changes.

#include <memory>

#include "engine/core/Object.h"
#include "services/device/IStatusBar.h"

namespace lm {

class StatusBarWrapper : public engine::Component {
public:
    // The first call makes the desktop bar; later calls do nothing.
    static void Initialize();
    // The first call installs the given bar; later calls do nothing.
    static void Initialize(std::unique_ptr<IStatusBar> bar);
    static bool IsInitialized();

    // Stores both and applies them to the bar.
    static void SetActive(bool active, StatusBarTheme theme);
    // Applies the theme only; the stored theme stays.
    static void SetTheme(StatusBarTheme theme);
    static int BarHeight();

    static bool Active();
    static StatusBarTheme Theme();

    void OnApplicationFocus(bool focused) override;
};

}  // namespace lm
