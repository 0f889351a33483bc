/*
 * Ignores requests to show or theme the bar and answers only its height, from the display metrics.
 */
#include "services/device/StatusBarDesktop.h"

#include "engine/native/DisplayMetrics.h"

namespace lm {

void StatusBarDesktop::SetActive(bool /*active*/, StatusBarTheme /*theme*/) {}

void StatusBarDesktop::SetTheme(StatusBarTheme /*theme*/) {}

int StatusBarDesktop::BarHeight() { return engine::native::DisplayMetrics().StatusBarHeight(); }

}  // namespace lm
