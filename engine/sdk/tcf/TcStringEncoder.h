#pragma once
// Encodes a TcModel as an IAB TCF v2 TC string: the core segment, then the
// disclosed-vendors, allowed-vendors and publisher-purposes segments the
// model holds, joined by '.'. Each vendor section takes the shorter of its
// two forms (a field of flags, or range entries; flags on a tie).

#include <optional>
#include <string>

#include "engine/sdk/tcf/TcModel.h"

namespace engine::sdk::tcf {

class TcStringEncoder {
public:
    TcStringEncoder() = delete;

    // nullopt (with the reason) when a value does not fit its field: version
    // other than 2, a time before 1970 or past 36 bits of deciseconds, ids out
    // of their field's range, letters other than two of A-Z.
    static std::optional<std::string> Encode(const TcModel& model, std::string* error = nullptr);
};

}  // namespace engine::sdk::tcf
