#pragma once
// One memory sample in MiB (bytes / 1,048,576, truncated): the heap in use
// (Managed), the process's resident size (Engine) and the live textures
// (Graphics).

#include <cstdint>

#include "engine/native/ProcessMemory.h"

namespace lm {

struct MemoryInfo {
    static constexpr std::int64_t kBytesPerMiB = 1048576;

    std::int64_t Managed = 0;
    std::int64_t Engine = 0;
    std::int64_t Graphics = 0;

    static MemoryInfo FromCounters(const engine::native::MemoryCounters& counters) {
        return {counters.heapBytes / kBytesPerMiB, counters.residentBytes / kBytesPerMiB,
                counters.graphicsBytes / kBytesPerMiB};
    }
    bool operator==(const MemoryInfo&) const = default;
};

}  // namespace lm
