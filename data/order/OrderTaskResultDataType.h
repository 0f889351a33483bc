#pragma once

#include <cstdint>

#include "engine/core/NamedEnum.h"

namespace lm {

// The form of the data a queued request loads or saves. No task reads or
// writes ProtoBuf.
enum class OrderTaskResultDataType : std::uint8_t {
    Json = 0,
    Binary = 1,
    Bytes = 2,
    String = 3,
    ProtoBuf = 4,
};

}  // namespace lm

LM_ENUM_NAMES(lm::OrderTaskResultDataType, Json, Binary, Bytes, String, ProtoBuf)
