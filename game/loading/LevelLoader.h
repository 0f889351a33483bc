#pragma once
// Carries a LevelLoadPlan out through the data layer's load/save queue:
// the cached file as a Files text load, the shipped copy as a streaming-asset
// text load, the level hosts as an all-hosts text request (priority 0), the
// damaged cached file deleted, and a downloaded level saved to the cache as
// JSON before it is handed on. Main thread only; the data facade (DM) must be
// initialised.

#include <functional>
#include <optional>

#include "game/level/LevelModel.h"
#include "game/loading/LevelLoadPlan.h"

namespace Client {

class LevelLoader {
public:
    // level: the record or none; saved: a downloaded level reached the cache
    // (true for a level found on the device, false for none).
    using Done = std::function<void(std::optional<lm::ProgressManager::LevelModel> level, bool saved)>;

    LevelLoader() = delete;

    // cacheDownloads false: a level from the hosts is handed on without the save.
    static void Run(LevelLoadPlan plan, Done done, bool cacheDownloads = true);
};

}  // namespace Client
