#pragma once
// The development scenes' network switch: the device counts as online or
// offline as the scene says, whatever the desktop's network does.

#include "engine/native/Connectivity.h"

namespace app {

class SwitchableConnectivity : public engine::native::IConnectivity {
public:
    bool online = true;
    engine::native::Reachability GetReachability() override {
        return online ? engine::native::Reachability::ReachableViaLocalAreaNetwork
                      : engine::native::Reachability::NotReachable;
    }
};

}  // namespace app
