// The window loop's pacing on a hand-driven clock: one wait a frame to the
// next frame's time, no drift, catching up after a late frame, a fresh
// schedule after a stall or a present that waited for the display.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/FramePacer.h"

using engine::FramePacer;
using namespace std::chrono_literals;

namespace {

struct FakeClock {
    FramePacer::TimePoint now{};
    std::vector<FramePacer::TimePoint> waits;  // each wait's end
    FramePacer::Source Source() {
        return {[this] { return now; },
                [this](FramePacer::TimePoint until) {
                    waits.push_back(until);
                    if (until > now) now = until;
                }};
    }
};

constexpr auto kPeriod = std::chrono::duration_cast<FramePacer::Duration>(std::chrono::duration<double>(1.0 / 60));

TEST(FramePacer, AnIdleLoopWaitsOnceAFrameToEachFrameTime) {
    FakeClock clock;
    FramePacer pacer(60, clock.Source());
    EXPECT_EQ(pacer.Period(), kPeriod);
    const auto start = clock.now;
    for (int i = 0; i < 600; ++i) {
        clock.now += 200us;  // the frame's own work
        pacer.FrameDone();
    }
    ASSERT_EQ(clock.waits.size(), 600u);
    EXPECT_EQ(pacer.Waits(), 600u);
    // Due times follow the first frame's end by whole periods: no drift from the work.
    for (std::size_t i = 0; i < clock.waits.size(); ++i)
        ASSERT_EQ(clock.waits[i], start + 200us + kPeriod * static_cast<int>(i + 1)) << i;
}

TEST(FramePacer, ALateFrameIsCaughtUpAndAStallStartsAfresh) {
    FakeClock clock;
    FramePacer pacer(60, clock.Source());
    pacer.FrameDone();
    const auto first = clock.now;  // the first frame's time
    clock.now += 25ms;             // more than a frame, less than two
    pacer.FrameDone();
    EXPECT_EQ(clock.waits.size(), 1u) << "late: no wait";
    clock.now += 1ms;
    pacer.FrameDone();
    ASSERT_EQ(clock.waits.size(), 2u);
    EXPECT_EQ(clock.waits.back(), first + 2 * kPeriod) << "back on the old schedule";

    clock.now += 500ms;  // a stall
    const auto stalled = clock.now;
    pacer.FrameDone();
    EXPECT_EQ(clock.waits.size(), 2u);
    pacer.FrameDone();
    ASSERT_EQ(clock.waits.size(), 3u);
    EXPECT_EQ(clock.waits.back(), stalled + kPeriod) << "a fresh schedule, no burst of frames";
}

TEST(FramePacer, APresentThatWaitedForTheDisplayIsNotWaitedForAgain) {
    FakeClock clock;
    FramePacer pacer(60, clock.Source());
    pacer.FrameDone();
    clock.now += 16ms;  // drawn and presented with vsync
    pacer.FrameDone(true);
    EXPECT_EQ(clock.waits.size(), 1u);
    const auto shown = clock.now;
    clock.now += 1ms;  // an idle frame after it
    pacer.FrameDone();
    ASSERT_EQ(clock.waits.size(), 2u);
    EXPECT_EQ(clock.waits.back(), shown + kPeriod);
}

TEST(FramePacer, TheSystemClockWaitsUntilTheFrameTime) {
    FramePacer pacer;  // steady clock, absolute sleeps
    pacer.FrameDone();
    const auto due = pacer.NextDue();
    EXPECT_GE(std::chrono::steady_clock::now(), due);
    EXPECT_EQ(pacer.Waits(), 1u);
}

}  // namespace
