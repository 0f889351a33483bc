#pragma once
// Every object active exactly when the switch is on.
#include <vector>

#include "engine/core/Weak.h"
#include "ui/settings/ASwitcher.h"

namespace lm {

class ActiveSwitcher : public ASwitcher {
public:
    std::vector<engine::Weak<engine::Object>> _gameObjects;

protected:
    void OnSwitched() override;
};

}  // namespace lm
