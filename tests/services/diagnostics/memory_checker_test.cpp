// The memory checker over a fake process memory and driven game time: the
// sample within an interval, the maxima since the last summary after it.
#include <gtest/gtest.h>

#include <memory>

#include "engine/native/fake/FakeProcessMemory.h"
#include "services/diagnostics/MemoryChecker.h"
#include "support/FrameDriver.h"

namespace {

using engine::native::MemoryCounters;
using lm::MemoryInfo;
using lmtest::FrameDriver;

constexpr std::int64_t MiB = 1048576;

class MemoryCheckerTest : public ::testing::Test {
protected:
    void SetUp() override { engine::native::SetProcessMemory(fake); }
    void TearDown() override { engine::native::SetProcessMemory(nullptr); }
    void Sample(std::int64_t heap, std::int64_t resident, std::int64_t graphics) {
        fake->counters = MemoryCounters{heap * MiB, resident * MiB, graphics * MiB};
    }
    std::shared_ptr<engine::native::FakeProcessMemory> fake = std::make_shared<engine::native::FakeProcessMemory>();
};

TEST_F(MemoryCheckerTest, CountsWholeMebibytes) {
    fake->counters = MemoryCounters{10 * MiB + MiB - 1, 200 * MiB, MiB - 1};
    lm::MemoryChecker checker(1.0f);
    MemoryInfo current;
    EXPECT_TRUE(checker.Check(current));
    EXPECT_EQ(current, (MemoryInfo{10, 200, 0}));
}

TEST_F(MemoryCheckerTest, SumsUpThePeaksOnceAnInterval) {
    lm::MemoryChecker checker(1.0f);
    MemoryInfo current;
    FrameDriver::Step(0.1f);

    Sample(10, 200, 5);
    EXPECT_TRUE(checker.Check(current)) << "the first check sums up";
    EXPECT_EQ(current, (MemoryInfo{10, 200, 5}));

    FrameDriver::Steps(5, 0.1f);
    Sample(12, 150, 9);
    EXPECT_FALSE(checker.Check(current));
    EXPECT_EQ(current, (MemoryInfo{12, 150, 9}));

    FrameDriver::Steps(2, 0.1f);
    Sample(11, 180, 3);
    EXPECT_FALSE(checker.Check(current));
    EXPECT_EQ(current, (MemoryInfo{11, 180, 3}));

    FrameDriver::Steps(4, 0.1f);  // 1.1 s since the summary
    Sample(8, 170, 4);
    EXPECT_TRUE(checker.Check(current));
    EXPECT_EQ(current, (MemoryInfo{12, 180, 9})) << "the maxima since the last summary, not before it";

    Sample(1, 1, 1);
    EXPECT_FALSE(checker.Check(current)) << "a new interval starts at the summary";
    EXPECT_EQ(current, (MemoryInfo{1, 1, 1}));
}

TEST_F(MemoryCheckerTest, GameTimeNotRealTimeMeasuresTheInterval) {
    lm::MemoryChecker checker(1.0f);
    MemoryInfo current;
    Sample(3, 3, 3);
    ASSERT_TRUE(checker.Check(current));
    engine::Time::SetTimeScale(0.25f);
    FrameDriver::Steps(20, 0.1f);  // 2 s of real time, 0.5 s of game time
    EXPECT_FALSE(checker.Check(current));
    engine::Time::SetTimeScale(1.0f);
    FrameDriver::Steps(6, 0.1f);
    EXPECT_TRUE(checker.Check(current));
}

}  // namespace
