/*
 * Splits a value into single bits, so Write(3, 5) appends 1, 0, 1.
 */
#include "engine/sdk/tcf/BitWriter.h"

namespace engine::sdk::tcf {

void BitWriter::Write(int bits, std::uint64_t value) {
    for (int i = bits - 1; i >= 0; --i) _bits.push_back(((value >> i) & 1u) != 0);
}

}  // namespace engine::sdk::tcf
