#pragma once
// What the fuzz targets share: the one-time set-up of the process, the check
// that ends a run with a finding, and small readers of the fuzzer's bytes.
//
// A target is one function,
//   extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
// that calls Setup() first, hands the bytes to the reader the game uses and
// checks with FUZZ_CHECK what must hold of the reader's answer.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lmfuzz {

// Once per process: no log output, the source tree's assets, a private data
// folder (in /dev/shm where there is one; removed at exit) and an in-memory
// preference store.
void Setup();
// The source tree (for shipped files the targets read).
std::string SourceDir();

// Prints the broken rule with the place and aborts, which the fuzzer reports
// as a finding and saves the input of.
[[noreturn]] void Fail(const char* file, int line, std::string_view what);

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The first byte, which chooses what a target does with the bytes after it.
struct Choice {
    std::uint8_t kind;
    std::string_view rest;
};
// Setup(), then the choice the bytes make; nullopt for no bytes at all.
inline std::optional<Choice> SetupAndChoose(const std::uint8_t* data, std::size_t size) {
    Setup();
    if (size == 0) return std::nullopt;
    return Choice{data[0], AsText(data + 1, size - 1)};
}

// The pieces of a text between separator bytes (empty pieces kept).
std::vector<std::string_view> Split(std::string_view text, char separator);

// Whether the text is well-formed UTF-8.
bool IsUtf8(std::string_view text);

// Takes values off the front of the fuzzer's bytes; once they are used up
// every value is 0 and every text empty.
class ByteStream {
public:
    ByteStream(const std::uint8_t* data, std::size_t size) : _data(data), _size(size) {}

    bool Empty() const { return _pos >= _size; }
    std::uint8_t Byte();
    std::uint32_t U32();
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    std::uint64_t U64();
    std::int64_t I64() { return static_cast<std::int64_t>(U64()); }
    float F32();
    double F64();
    // A text whose length is the next byte.
    std::string_view ShortText();
    // Everything left.
    std::string_view Rest();

private:
    const std::uint8_t* _data;
    std::size_t _size;
    std::size_t _pos = 0;
};

}  // namespace lmfuzz

#define FUZZ_CHECK(condition, what)                                                 \
    do {                                                                            \
        if (!(condition)) ::lmfuzz::Fail(__FILE__, __LINE__, std::string(#condition) + ": " + (what)); \
    } while (0)
