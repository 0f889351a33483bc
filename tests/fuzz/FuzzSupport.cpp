/*
 * Prepares the process for fuzzing, ends it on a finding and turns raw input bytes into typed
 * values. The set-up stores the name of its temporary folder in a shared string, which the exit
 * handler reads to remove it. The ByteStream readers share one position that moves forward, so the
 * order of calls decides which bytes a value gets.
 */
#include "tests/fuzz/FuzzSupport.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Utf8.h"
#include "engine/io/AppFolders.h"
#include "engine/prefs/PlayerPrefs.h"

namespace lmfuzz {
namespace fs = std::filesystem;

namespace {
std::string& DataFolder() {
    static std::string folder;
    return folder;
}

void RemoveDataFolder() {
    std::error_code ec;
    if (!DataFolder().empty()) fs::remove_all(DataFolder(), ec);
}
}  // namespace

std::string SourceDir() { return LM_SOURCE_DIR; }

void Setup() {
    // The initialiser of a function-local static runs once, so later calls skip the whole set-up.
    static const bool ready = [] {
        // Rejected inputs log a line each; a run makes millions of them.
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        // In memory where the system has such a folder: the store target writes a database per input.
        std::error_code ec;
        const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string tmpl = (base / "lmfuzz-XXXXXX").string();
        // mkdtemp replaces the X's in place, so tmpl holds the real folder name from here on.
        if (!mkdtemp(tmpl.data())) Fail(__FILE__, __LINE__, "cannot make a temporary folder");
        DataFolder() = tmpl;
        // Registered after DataFolder() has built its string, so at exit the handler runs before
        // that string is destroyed.
        std::atexit(RemoveDataFolder);
        if (!engine::AppFolders::Configure(tmpl + "/data", SourceDir() + "/assets"))
            Fail(__FILE__, __LINE__, "cannot configure the app folders");
        engine::PlayerPrefs::UseInMemory();
        engine::Time::SetDriven(true);
        return true;
    }();
    (void)ready;
}

void Fail(const char* file, int line, std::string_view what) {
    // The length is passed along because a string_view need not end in a null byte.
    std::fprintf(stderr, "\n== fuzz finding at %s:%d\n   %.*s\n", file, line, static_cast<int>(what.size()),
                 what.data());
    std::fflush(stderr);
    std::abort();
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> out;
    for (;;) {
        const std::size_t at = text.find(separator);
        // With no separator left, at is npos and substr takes the remainder. "a,,b" gives "a", ""
        // and "b"; an empty text gives one empty piece.
        out.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return out;
        text.remove_prefix(at + 1);
    }
}

bool IsUtf8(std::string_view text) { return engine::Utf8::CodePoints(text).has_value(); }

std::uint8_t ByteStream::Byte() { return Empty() ? 0 : _data[_pos++]; }

std::uint32_t ByteStream::U32() {
    std::uint32_t v = 0;
    // Lowest byte first: 01 02 00 00 gives 513. Bytes missing at the end count as 0.
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(Byte()) << (8 * i);
    return v;
}

std::uint64_t ByteStream::U64() {
    // Read in its own statement, since the operands of | may be evaluated in either order.
    const std::uint64_t low = U32();
    return low | static_cast<std::uint64_t>(U32()) << 32;
}

float ByteStream::F32() {
    const std::uint32_t bits = U32();
    float v;
    // Copies the bit pattern, so NaN and infinities can come out.
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

double ByteStream::F64() {
    const std::uint64_t bits = U64();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

std::string_view ByteStream::ShortText() {
    const std::size_t wanted = Byte();
    // The length is cut to what is left: a length byte of 200 with 3 bytes remaining gives 3.
    const std::size_t n = std::min(wanted, _size - std::min(_pos, _size));
    const std::string_view out(reinterpret_cast<const char*>(_data) + _pos, n);
    _pos += n;
    return out;
}

std::string_view ByteStream::Rest() {
    if (Empty()) return {};
    const std::string_view out(reinterpret_cast<const char*>(_data) + _pos, _size - _pos);
    _pos = _size;
    return out;
}

}  // namespace lmfuzz
