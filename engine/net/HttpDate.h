#pragma once
// HTTP dates (RFC 7231 7.1.1.1): the IMF-fixdate "Sun, 06 Nov 1994 08:49:37 GMT",
// the obsolete RFC 850 form "Sunday, 06-Nov-94 08:49:37 GMT" and the asctime
// form "Sun Nov  6 08:49:37 1994". A zone may be GMT, UTC, UT, Z or +hhmm/-hhmm.
// A date the system clock's time points cannot hold (before 1677 or after
// 2262) is not read.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace engine::net {

struct HttpDate {
    // The instant in UTC. When the text named no zone, this is the wall-clock
    // reading taken as UTC, and hasZone is false: the caller decides which
    // zone such a reading belongs to.
    std::chrono::system_clock::time_point time;
    bool hasZone = true;
};

std::optional<HttpDate> ParseHttpDate(std::string_view text);

// The IMF-fixdate form of a UTC instant (whole seconds).
std::string FormatHttpDate(std::chrono::system_clock::time_point utc);

}  // namespace engine::net
