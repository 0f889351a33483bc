/*
 * Converts between base64url text and bits. Decoding maps each character to a six-bit value and
 * leaves joining those values into fields to BitReader; encoding takes the whole bit list that
 * BitWriter collected and packs it into characters. The two are not exact inverses, because
 * encoding may add zero bits that decoding hands back as data.
 */
#include "engine/sdk/tcf/Base64Url.h"

#include <fmt/format.h>

namespace engine::sdk::tcf {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

int ValueOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-') return 62;
    if (c == '_') return 63;
    return -1;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> Base64Url::DecodeSextets(std::string_view text, std::string* error) {
    std::vector<std::uint8_t> out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int v = ValueOf(text[i]);
        if (v < 0) {
            if (error) *error = fmt::format("not base64url: byte 0x{:02X} at {}", static_cast<unsigned char>(text[i]), i);
            return std::nullopt;
        }
        out.push_back(static_cast<std::uint8_t>(v));
    }
    return out;
}

std::string Base64Url::EncodeBits(const std::vector<bool>& bits) {
    const std::size_t padded = (bits.size() + 7) / 8 * 8;
    std::string out;
    out.reserve((padded + 5) / 6);
    for (std::size_t i = 0; i < padded; i += 6) {
        int v = 0;
        // Past the end of bits a 0 is shifted in, so the 8 bits 10000001 give 100000 and 010000,
        // the characters g and Q.
        for (std::size_t b = 0; b < 6; ++b) v = (v << 1) | (i + b < bits.size() && bits[i + b] ? 1 : 0);
        out.push_back(kAlphabet[static_cast<std::size_t>(v)]);
    }
    return out;
}

}  // namespace engine::sdk::tcf
