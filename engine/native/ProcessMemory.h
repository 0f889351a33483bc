#pragma once
// The process's memory as the diagnostics overlay reads it, and the memory
// operations of its buttons. The desktop form reads the heap in use from
// glibc (mallinfo2: allocated chunks plus mapped blocks), the resident size
// from /proc/self/status and the graphics memory from the renderers' live
// textures (render::TextureLedger). C++ has no garbage collector: collecting
// returns the heap's free memory to the system (malloc_trim).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace engine::native {

struct MemoryCounters {
    std::int64_t heapBytes = 0;      // in use by the heap
    std::int64_t residentBytes = 0;  // the process's resident size
    std::int64_t graphicsBytes = 0;  // live textures
    bool operator==(const MemoryCounters&) const = default;
};

class IProcessMemory {
public:
    virtual ~IProcessMemory() = default;
    virtual MemoryCounters Read() = 0;
    // Gives the heap's free memory back to the system.
    virtual void CollectGarbage() = 0;
    // Drops what the renderers cache (pictures, glyphs); drawn again on demand.
    virtual void UnloadUnusedAssets() = 0;
    // Makes a width x height surface of 8-bit RGBA pixels and frees it.
    virtual void AllocateTexture(int width, int height) = 0;
    // Reserves `bytes` on the heap, fills them and frees them.
    virtual void AllocateHeap(std::size_t bytes) = 0;
};

IProcessMemory& ProcessMemory();
void SetProcessMemory(std::shared_ptr<IProcessMemory> memory);

// The "VmRSS:" line of a /proc/<pid>/status text, in bytes; nullopt without one.
std::optional<std::int64_t> ResidentBytesFromStatus(std::string_view status);

class DesktopProcessMemory : public IProcessMemory {
public:
    MemoryCounters Read() override;
    void CollectGarbage() override;
    void UnloadUnusedAssets() override;
    void AllocateTexture(int width, int height) override;
    void AllocateHeap(std::size_t bytes) override;
};

}  // namespace engine::native
