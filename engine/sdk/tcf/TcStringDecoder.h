#pragma once
// Decodes an IAB TCF v2 TC string: the core segment, then optional segments
// after '.' (1 disclosed vendors, 2 allowed vendors, 3 publisher purposes).
// Every field's length is checked before it is read; a string that is not
// base64url, ends inside a field, has a version other than 2, letters out of
// A-Z, an unknown or repeated segment, a vendor id of 0, a reversed range or
// an id past the section's maximum is refused with the reason. Bits after
// the last field (padding) are ignored.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/sdk/tcf/TcModel.h"

namespace engine::sdk::tcf {

struct DecodeResult {
    std::optional<TcModel> model;
    std::string error;  // why the string was refused; empty on success
    explicit operator bool() const { return model.has_value(); }
};

class TcStringDecoder {
public:
    TcStringDecoder() = delete;

    // Longer strings are refused before any work.
    static constexpr std::size_t kMaxLength = 1u << 17;

    static DecodeResult Decode(std::string_view text);
};

}  // namespace engine::sdk::tcf
