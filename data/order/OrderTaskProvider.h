#pragma once

#include <cstdint>

#include "engine/core/NamedEnum.h"

namespace lm {

// The data sources of the load/save queue, each with its own line and slots.
enum class OrderTaskProvider : std::uint8_t {
    Files = 0,            // files in the persistent-data folder (2 slots)
    Server = 1,           // a full web address (3 slots)
    Resources = 2,        // the app's built-in resources (2 slots)
    StreamingAssets = 3,  // files shipped in the streaming assets (2 slots)
    ServersAll = 4,       // a path tried on each level host in turn (3 slots)
};

inline constexpr int kOrderTaskProviderCount = 5;

}  // namespace lm

LM_ENUM_NAMES(lm::OrderTaskProvider, Files, Server, Resources, StreamingAssets, ServersAll)
