/*
 * Forwards status bar calls to the plugin. The constructor hands it the activity before other
 * calls can be made, and themes are cast to their numbers, so renumbering StatusBarTheme changes
 * what the plugin receives.
 */
#include "services/device/StatusBarAndroid.h"

#include "engine/native/StatusBarPlugin.h"
#include "services/device/AndroidTools.h"

namespace lm {

StatusBarAndroid::StatusBarAndroid() { engine::native::StatusBarPlugin().InitializeActivity(AndroidTools::Activity()); }

void StatusBarAndroid::SetActive(bool active, StatusBarTheme theme) {
    engine::native::StatusBarPlugin().SetActive(active, static_cast<int>(theme));
}

void StatusBarAndroid::SetTheme(StatusBarTheme theme) {
    engine::native::StatusBarPlugin().SetThemeStatusBar(static_cast<int>(theme));
}

int StatusBarAndroid::BarHeight() { return engine::native::StatusBarPlugin().GetHeight(); }

}  // namespace lm
