#pragma once
// Appends fields, most significant bit first; Base64Url::EncodeBits turns
// the result into text.

#include <cstdint>
#include <vector>

namespace engine::sdk::tcf {

class BitWriter {
public:
    // The low `bits` bits of value (bits: 0 to 64).
    void Write(int bits, std::uint64_t value);
    void WriteBool(bool value) { _bits.push_back(value); }
    const std::vector<bool>& Bits() const { return _bits; }

private:
    std::vector<bool> _bits;
};

}  // namespace engine::sdk::tcf
