// The window loop's pacing on a hand-driven clock: one wait a frame to the
// next frame's time, no drift, catching up after a late frame, a fresh
// schedule after a stall or a present that waited for the display; the
// system sleep's deadline on the clock it is read from.
#include <gtest/gtest.h>

#include <time.h>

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

bool NotAfter(const timespec& a, const timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec <= b.tv_nsec);
}

TEST(FramePacer, TheSystemSleepIsGivenItsDeadlineOnTheClockItReads) {
    const timespec split = FramePacer::ToTimespec(std::chrono::nanoseconds(3'000'000'007));
    EXPECT_EQ(split.tv_sec, 3);
    EXPECT_EQ(split.tv_nsec, 7);
    const timespec under = FramePacer::ToTimespec(std::chrono::nanoseconds(999'999'999));
    EXPECT_EQ(under.tv_sec, 0);
    EXPECT_EQ(under.tv_nsec, 999'999'999);

    // The system source's time, as the absolute wait is given it, lies
    // between two readings of CLOCK_MONOTONIC (the clock the wait is on).
    timespec before{}, after{};
    ASSERT_EQ(clock_gettime(CLOCK_MONOTONIC, &before), 0);
    const FramePacer::TimePoint now = FramePacer::System().now();
    ASSERT_EQ(clock_gettime(CLOCK_MONOTONIC, &after), 0);
    const timespec deadline = FramePacer::ToTimespec(now.time_since_epoch());
    EXPECT_TRUE(NotAfter(before, deadline) && NotAfter(deadline, after))
        << before.tv_sec << "." << before.tv_nsec << " <= " << deadline.tv_sec << "." << deadline.tv_nsec
        << " <= " << after.tv_sec << "." << after.tv_nsec;
}

}  // namespace
