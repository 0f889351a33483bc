/*
 * Extracts integers and flags bit by bit from a list of six-bit values, with ReadInt and ReadBool
 * both built on Read.
 */
#include "engine/sdk/tcf/BitReader.h"

namespace engine::sdk::tcf {

bool BitReader::Read(int bits, std::uint64_t& out) {
    if (bits < 0 || bits > 64 || static_cast<std::size_t>(bits) > Remaining()) return false;
    std::uint64_t v = 0;
    for (int i = 0; i < bits; ++i, ++_position) {
        const std::uint8_t sextet = _sextets[_position / 6];
        // Position 8, for example, lies in sextet 1 and is bit 3 of it, counted from the lowest as
        // 0.
        v = (v << 1) | ((sextet >> (5 - _position % 6)) & 1u);
    }
    out = v;
    return true;
}

bool BitReader::ReadInt(int bits, int& out) {
    std::uint64_t v = 0;
    if (bits > 31 || !Read(bits, v)) return false;
    out = static_cast<int>(v);
    return true;
}

bool BitReader::ReadBool(bool& out) {
    std::uint64_t v = 0;
    if (!Read(1, v)) return false;
    out = v != 0;
    return true;
}

}  // namespace engine::sdk::tcf
