/*
 * Holds the process's memory reader and implements its desktop form. Read gathers three
 * independent figures from glibc, the kernel's status text and the texture ledger. The two
 * Allocate methods free what they make before they return, and log a warning instead of throwing
 * when the memory cannot be had.
 */
#include "engine/native/ProcessMemory.h"

#include <SDL.h>
#include <malloc.h>

#include <charconv>
#include <fstream>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureLedger.h"

namespace engine::native {
namespace {
std::shared_ptr<IProcessMemory>& Current() {
    static std::shared_ptr<IProcessMemory> m = std::make_shared<DesktopProcessMemory>();
    return m;
}

// The result is a view into the caller's text, so it is valid only as long as that text.
std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}
}  // namespace

IProcessMemory& ProcessMemory() { return *Current(); }
void SetProcessMemory(std::shared_ptr<IProcessMemory> memory) {
    Current() = memory ? std::move(memory) : std::make_shared<DesktopProcessMemory>();
}

// The first "VmRSS:" line decides: "VmRSS:  2048 kB" gives 2048 * 1024 = 2097152. A malformed
// number or another unit gives nullopt.
std::optional<std::int64_t> ResidentBytesFromStatus(std::string_view status) {
    constexpr std::string_view kKey = "VmRSS:";
    while (!status.empty()) {
        const std::size_t end = status.find('\n');
        std::string_view line = status.substr(0, end);
        status = end == std::string_view::npos ? std::string_view() : status.substr(end + 1);
        if (!line.starts_with(kKey)) continue;
        // from_chars skips no leading blanks, so they must go first.
        line = TrimBlanks(line.substr(kKey.size()));
        std::int64_t kib = 0;
        const auto [p, ec] = std::from_chars(line.data(), line.data() + line.size(), kib);
        // The upper bound keeps the multiplication by 1024 from overflowing.
        if (ec != std::errc() || kib < 0 || kib > INT64_MAX / 1024) return std::nullopt;
        if (TrimBlanks(line.substr(static_cast<std::size_t>(p - line.data()))) != "kB") return std::nullopt;
        return kib * 1024;
    }
    return std::nullopt;
}

MemoryCounters DesktopProcessMemory::Read() {
    MemoryCounters c;
    // Taken before the stream and its text are made, so their buffers do not count in heapBytes.
    const struct mallinfo2 info = mallinfo2();
    c.heapBytes = static_cast<std::int64_t>(info.uordblks + info.hblkhd);
    std::ifstream in("/proc/self/status");
    std::ostringstream text;
    text << in.rdbuf();
    // An unreadable status file leaves the text empty, which ends here as 0.
    c.residentBytes = ResidentBytesFromStatus(text.str()).value_or(0);
    c.graphicsBytes = render::TextureLedger::LiveBytes();
    return c;
}

void DesktopProcessMemory::CollectGarbage() { malloc_trim(0); }

void DesktopProcessMemory::UnloadUnusedAssets() { render::Renderer::DropAllCaches(); }

void DesktopProcessMemory::AllocateTexture(int width, int height) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        Log::Warning("[Memory] cannot make a {}x{} surface: {}", width, height, SDL_GetError());
        return;
    }
    SDL_FreeSurface(s);
}

void DesktopProcessMemory::AllocateHeap(std::size_t bytes) {
    try {
        std::vector<std::uint8_t> block;
        block.reserve(bytes);
        // Writing each byte makes the system back the pages with real memory; reserve alone might
        // not raise the resident size. The block is freed at the end of the try.
        block.assign(bytes, 0xA5);
        // One read keeps the filled block from being optimised away.
        [[maybe_unused]] volatile std::uint8_t seen = bytes > 0 ? block[bytes / 2] : 0;
    } catch (const std::bad_alloc&) {
        Log::Warning("[Memory] cannot reserve {} bytes", bytes);
    } catch (const std::length_error&) {
        Log::Warning("[Memory] cannot reserve {} bytes", bytes);
    }
}

}  // namespace engine::native
