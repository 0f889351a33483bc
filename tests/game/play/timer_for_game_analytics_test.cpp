// The level clock on the shared routine host: a second after each start the
// count goes up by one every second of game time; a stop holds it, a new
// start stops the running clock first, and the count can be set.
#include <gtest/gtest.h>

#include "engine/core/App.h"
#include "engine/core/Time.h"
#include "game/play/TimerForGameAnalytics.h"
#include "support/FrameDriver.h"

namespace {

using Client::TimerForGameAnalytics;
using lmtest::FrameDriver;

class LevelClock : public ::testing::Test {
protected:
    void TearDown() override {
        TimerForGameAnalytics::StopTimer();
        engine::App::Shutdown();
    }
};

TEST_F(LevelClock, CountsWholeSecondsFromTheStart) {
    TimerForGameAnalytics::InitializeTimer(0);
    TimerForGameAnalytics::StartTimer();
    FrameDriver::RunFor(0.9);
    EXPECT_EQ(TimerForGameAnalytics::Seconds(), 0);
    FrameDriver::RunFor(0.2);
    EXPECT_EQ(TimerForGameAnalytics::Seconds(), 1);
    FrameDriver::RunFor(9.0);
    EXPECT_EQ(TimerForGameAnalytics::Seconds(), 10);
    TimerForGameAnalytics::StopTimer();
    FrameDriver::RunFor(5.0);
    EXPECT_EQ(TimerForGameAnalytics::Seconds(), 10);
}

TEST_F(LevelClock, GoesOnFromASetCountAndAStartTwiceRunsOneClock) {
    TimerForGameAnalytics::InitializeTimer(95);
    TimerForGameAnalytics::StartTimer();
    FrameDriver::RunFor(0.5);
    TimerForGameAnalytics::StartTimer();  // the first clock stops; the second counts from here
    FrameDriver::RunFor(0.9);
    EXPECT_EQ(TimerForGameAnalytics::Seconds(), 95);
    FrameDriver::RunFor(2.2);
    EXPECT_EQ(TimerForGameAnalytics::Seconds(), 98);
}

TEST_F(LevelClock, FollowsGameTime) {
    TimerForGameAnalytics::InitializeTimer(0);
    TimerForGameAnalytics::StartTimer();
    engine::Time::SetTimeScale(0.0f);
    FrameDriver::RunFor(5.0);
    EXPECT_EQ(TimerForGameAnalytics::Seconds(), 0);
    engine::Time::SetTimeScale(1.0f);
    FrameDriver::RunFor(1.05);
    EXPECT_EQ(TimerForGameAnalytics::Seconds(), 1);
}

}  // namespace
