#pragma once
// Reads fields of up to 64 bits, most significant bit first, from six-bit
// values (Base64Url::DecodeSextets). Every read checks the length: a read
// past the end fails, takes nothing and leaves the position where it was.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine::sdk::tcf {

class BitReader {
public:
    explicit BitReader(std::vector<std::uint8_t> sextets) : _sextets(std::move(sextets)) {}

    std::size_t Size() const { return _sextets.size() * 6; }
    std::size_t Position() const { return _position; }
    std::size_t Remaining() const { return Size() - _position; }

    // bits: 0 to 64.
    bool Read(int bits, std::uint64_t& out);
    bool ReadInt(int bits, int& out);
    bool ReadBool(bool& out);

private:
    std::vector<std::uint8_t> _sextets;
    std::size_t _position = 0;
};

}  // namespace engine::sdk::tcf
