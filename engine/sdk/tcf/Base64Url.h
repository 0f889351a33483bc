#pragma once
// The URL-safe Base64 alphabet of TC strings (A-Z a-z 0-9 - _), without '='
// padding: each character carries six bits, most significant first.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::sdk::tcf {

class Base64Url {
public:
    Base64Url() = delete;

    // The six-bit value of each character; nullopt (with the reason) at the
    // first character outside the alphabet.
    static std::optional<std::vector<std::uint8_t>> DecodeSextets(std::string_view text, std::string* error);
    // The bits padded with zeros to a whole byte, then six bits a character.
    static std::string EncodeBits(const std::vector<bool>& bits);
};

}  // namespace engine::sdk::tcf
