// The process's memory on the desktop: the resident size read from
// /proc/self/status, and the memory operations' failures.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "engine/native/ProcessMemory.h"
#include "support/LogCapture.h"

namespace {

using engine::native::ResidentBytesFromStatus;

TEST(ProcessMemory, ReadsTheResidentSizeFromTheStatusText) {
    struct Case {
        std::string status;
        // No value means that the size could not be read, which differs from a size of 0 that was
        // read.
        std::optional<std::int64_t> bytes;
    };
    // The kernel's kB counts 1024 bytes, so 12345 kB gives 12641280. The name must start its line,
    // the unit must be kB and the number must be unsigned and fit 64 bits; the row with twenty
    // nines does not.
    const Case cases[] = {
        {"Name:\tlettermaze\nVmPeak:\t  900 kB\nVmHWM:\t  812 kB\nVmRSS:\t   12345 kB\nRssAnon:\t 100 kB\n",
         12345 * 1024LL},
        {"VmRSS: 7 kB", 7 * 1024LL},
        {"VmRSS:\t0 kB\n", 0},
        {"Name:\tx\nVmSize:\t100 kB\n", std::nullopt},
        {"", std::nullopt},
        {"VmRSS:\t   abc kB\n", std::nullopt},
        {"VmRSS:\t   12 MB\n", std::nullopt},
        {"VmRSS:\t   12\n", std::nullopt},
        {"VmRSS:\t   -5 kB\n", std::nullopt},
        {"VmRSS:\t   99999999999999999999 kB\n", std::nullopt},
        {" VmRSS:\t 5 kB\n", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ResidentBytesFromStatus(c.status), c.bytes) << c.status;
}

TEST(ProcessMemory, TheDesktopReadsThisProcess) {
    engine::native::DesktopProcessMemory memory;
    const engine::native::MemoryCounters c = memory.Read();
    EXPECT_GT(c.residentBytes, 1024 * 1024) << "a running test program holds more than 1 MiB";
    EXPECT_GE(c.heapBytes, 0);
    EXPECT_EQ(c.graphicsBytes, 0) << "no renderer has drawn";
}

TEST(ProcessMemory, AllocationsThatCannotBeMadeAreReported) {
    lmtest::LogCapture log;
    engine::native::DesktopProcessMemory memory;
    // No allocator can provide SIZE_MAX bytes, so this fails on any machine.
    memory.AllocateHeap(SIZE_MAX);
    memory.AllocateTexture(-1, 16);
    EXPECT_EQ(log.Count({"[Memory] cannot reserve"}), 1);
    EXPECT_EQ(log.Count({"[Memory] cannot make a -1x16 surface"}), 1);
    // 1 MiB and a 64x64 surface can be made. The total stays at the two messages from the failures
    // above.
    memory.AllocateHeap(1 << 20);
    memory.AllocateTexture(64, 64);
    EXPECT_EQ(log.Count({"[Memory]"}), 2) << "what can be made is made and freed quietly";
}

}  // namespace
