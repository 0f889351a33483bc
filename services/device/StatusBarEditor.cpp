/*
 * Ignores show and theme requests and works out the bar's height from the safe area.
 */
#include "services/device/StatusBarEditor.h"

#include "engine/native/DisplayMetrics.h"

namespace lm {

void StatusBarEditor::SetActive(bool /*active*/, StatusBarTheme /*theme*/) {}

void StatusBarEditor::SetTheme(StatusBarTheme /*theme*/) {}

int StatusBarEditor::BarHeight() { return HeightAboveSafeArea(); }

int StatusBarEditor::HeightAboveSafeArea() {
    const auto& display = engine::native::DisplayMetrics();
    const engine::native::PixelRect safe = display.SafeArea();
    // y is measured from the bottom: a 2400 px screen with a safe area 2200 high at y 100 leaves
    // 100.
    return static_cast<int>(static_cast<float>(display.Height()) - safe.height - safe.y);
}

}  // namespace lm
