#pragma once

#include <cstdint>

#include "engine/core/NamedEnum.h"

namespace lm {

// How the Url of a request is read.
enum class ServerPathType : std::uint8_t {
    Clear = 0,     // a full URL, sent unchanged
    MainHost = 1,  // relative to the main host (the first of the host list)
    AllHosts = 2,  // relative to each host of the list in turn until one answers
};

}  // namespace lm

LM_ENUM_NAMES(lm::ServerPathType, Clear, MainHost, AllHosts)
