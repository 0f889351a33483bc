/*
 * Ignores show and theme requests and shares the editor's height calculation, so a change there
 * applies here too.
 */
#include "services/device/StatusBarIOS.h"

#include "services/device/StatusBarEditor.h"

namespace lm {

void StatusBarIOS::SetActive(bool /*active*/, StatusBarTheme /*theme*/) {}

void StatusBarIOS::SetTheme(StatusBarTheme /*theme*/) {}

int StatusBarIOS::BarHeight() { return StatusBarEditor::HeightAboveSafeArea(); }

}  // namespace lm
