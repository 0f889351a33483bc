#pragma once
// The game's analytics connection: whichever IGameAnalytics was installed at
// start, or one that sends nowhere until then.

#include <memory>

#include "game/IGameAnalytics.h"

namespace Client {

class GameAnalytics {
public:
    GameAnalytics() = delete;
    // A null pointer goes back to sending nowhere.
    static void Install(std::shared_ptr<IGameAnalytics> analytics);
    static IGameAnalytics& Current();
};

}  // namespace Client
