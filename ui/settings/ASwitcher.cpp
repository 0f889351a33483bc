/*
 * Stores the state before calling OnSwitched, which runs even when the state is unchanged.
 */
#include "ui/settings/ASwitcher.h"

namespace lm {

void ASwitcher::SetState(bool activate) {
    _isActive = activate;
    OnSwitched();
}

void ASwitcher::Switch() {
    _isActive = !_isActive;
    OnSwitched();
}

}  // namespace lm
