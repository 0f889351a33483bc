// The window loop's pacing on a hand-driven clock: one wait a frame to the
// next frame's time, no drift, catching up after a late frame, a fresh
// schedule after a stall or a present that waited for the display; the
// system sleep's deadline on the clock it is read from.
#include <gtest/gtest.h>

#include <time.h>

#include <optional>
#include <utility>
#include <vector>

#include "engine/core/FramePacer.h"

using engine::FramePacer;
using namespace std::chrono_literals;

namespace {

struct FakeClock {
    FramePacer::TimePoint now{};
    std::vector<FramePacer::TimePoint> waits;  // each wait's end
    // Rests asked for, and when the next one is woken (none: it lasts).
    std::vector<FramePacer::TimePoint> rests;
    std::optional<FramePacer::TimePoint> wakeAt;
    FramePacer::Source Source(bool canRest = false) {
        FramePacer::Source source{[this] { return now; },
                                  [this](FramePacer::TimePoint until) {
                                      waits.push_back(until);
                                      if (until > now) now = until;
                                  },
                                  {}};
        if (canRest)
            source.restUntil = [this](FramePacer::TimePoint until) {
                rests.push_back(until);
                if (wakeAt && *wakeAt < until) {
                    now = *std::exchange(wakeAt, std::nullopt);
                    return true;
                }
                now = until;
                return false;
            };
        return source;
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

TEST(FramePacer, ARestLeavesOutTheFramesBeforeTheWorkAndKeepsTheFrameTimes) {
    using TP = FramePacer::TimePoint;
    struct Case {
        const char* name;
        std::optional<FramePacer::Duration> restFor;  // from the first frame's time; none: TimePoint::max()
        std::optional<FramePacer::Duration> wakeAfter;  // from the first frame's time
        std::int64_t left;         // frames left out
        int nextFrame;             // the next frame's time, in periods after the first frame's
        bool rested;
    };
    const Case cases[] = {
        {"work at the next frame: a plain wait", kPeriod, std::nullopt, 0, 1, false},
        {"work sixty frames on", 60 * kPeriod, std::nullopt, 59, 60, true},
        {"work between two frame times: the later", 60 * kPeriod + 3ms, std::nullopt, 60, 61, true},
        {"no work, woken between frame times", std::nullopt, 100ms + 5ms, 6, 7, true},
        {"no work, woken on a frame time", std::nullopt, 10 * kPeriod, 10, 11, true},
        {"woken before the next frame's time", 1s, 5ms, 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeClock clock;
        FramePacer pacer(60, clock.Source(true));
        pacer.FrameDone();
        const TP first = clock.now;  // the first frame's time
        clock.now += 1ms;            // its work
        if (c.wakeAfter) clock.wakeAt = first + *c.wakeAfter;
        const TP restUntil = c.restFor ? first + *c.restFor : TP::max();
        EXPECT_EQ(pacer.FrameDone(false, restUntil), c.left);
        EXPECT_EQ(!clock.rests.empty(), c.rested);
        EXPECT_EQ(clock.now, first + kPeriod * c.nextFrame);
        EXPECT_EQ(pacer.NextDue(), first + kPeriod * c.nextFrame);
        // Back to plain frames on the same times.
        clock.now += 1ms;
        EXPECT_EQ(pacer.FrameDone(), 0);
        EXPECT_EQ(clock.now, first + kPeriod * (c.nextFrame + 1));
    }
}

TEST(FramePacer, NoRestWithoutARestingSourceOrAfterALateFrame) {
    FakeClock plain;
    FramePacer a(60, plain.Source(false));
    a.FrameDone();
    const auto first = plain.now;
    EXPECT_EQ(a.FrameDone(false, FramePacer::TimePoint::max()), 0);
    EXPECT_EQ(plain.now, first + kPeriod);

    FakeClock late;
    FramePacer b(60, late.Source(true));
    b.FrameDone();
    late.now += 20ms;  // a late frame: the next is due at once
    EXPECT_EQ(b.FrameDone(false, FramePacer::TimePoint::max()), 0);
    EXPECT_TRUE(late.rests.empty());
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
