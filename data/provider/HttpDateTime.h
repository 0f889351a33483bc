#pragma once
// An HTTP date ("Last-Modified") as the providers compare it with stored dates.

#include <chrono>

#include "engine/net/HttpDate.h"
#include "runtime/DateTime.h"

namespace lm::detail {

// The instant as a UTC date; a date sent without a zone counts as local time.
inline DateTime ToUtcDateTime(const engine::net::HttpDate& d) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(d.time.time_since_epoch()).count();
    DateTime t = DateTime::FromUnixMilliseconds(ms);
    if (!d.hasZone) t = DateTime(t.Ticks(), DateTimeKind::Local).ToUniversalTime();
    return t;
}

}  // namespace lm::detail
