#pragma once
// Which background a settings row shows: the first, a middle or the last row.

namespace lm {

enum class SettingsButtonState { top = 1, middle = 2, bottom = 3 };

}  // namespace lm
