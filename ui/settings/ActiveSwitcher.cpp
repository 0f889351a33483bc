/*
 * Passes the stored state to each listed object, skipping those already destroyed.
 */
#include "ui/settings/ActiveSwitcher.h"


namespace lm {

void ActiveSwitcher::OnSwitched() {
    for (auto& object : _gameObjects)
        if (engine::Object* o = object.Get()) o->SetActive(_isActive);
}

}  // namespace lm
