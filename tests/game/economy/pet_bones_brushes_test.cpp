// The pet's hunger clock, the bones towards a feeding and the levels that
// carry one, and the player's brush and colour, over the in-memory store
// with a fixed clock; stored values out of range; the pet state for
// analytics.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>

#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/AppData.h"
#include "game/GameTestSupport.h"
#include "game/economy/BonesManager.h"
#include "game/economy/BrushesManager.h"
#include "game/economy/PetManager.h"
#include "runtime/prefs/PlayerPrefsExtensions.h"
#include "services/analytics/AnalyticsClient.h"
#include "support/FrameDriver.h"
#include "support/TestEnv.h"

namespace {

using Client::AppData;
using Client::BonesManager;
using Client::Brushes;
using Client::BrushesManager;
using Client::PetManager;
using lmtest::FrameDriver;

// 2024-03-10 09:00 UTC.
const engine::Clock::TimePoint kNow = engine::Clock::TimePoint(std::chrono::seconds(1710061200));

// Fixes the clock before remote configuration starts, so DateTime::Now stays the same until a test
// moves the clock. With an empty map the defaults apply; the tests below rely on level 5 for an
// active pet, 4 bones for a feeding and 12 hours of being fed.
void Start(lmtest::FakeRemoteConfigService::Values remote = {}) {
    FrameDriver::SetClock(kNow);
    lmtest::StartGameRemote(std::move(remote));
}

TEST(PetManager, ANewPlayerIsHungryButGetsNoBoneBeforeThePetIsActive) {
    Start();
    EXPECT_TRUE(PetManager::IsHungry());
    EXPECT_EQ(PetManager::NextHungryTime(), lm::DateTime::MinValue());
    // Reading the missing date stored the default.
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("next_hungry_time"));
    // The time left is the stored date minus now, so it goes negative once the date has passed.
    // The minimum date lies before any real clock, which is why a new player starts hungry.
    EXPECT_LT(PetManager::LeftTimeForHungry().Ticks, 0);
    // 0 and 4 finished games are below the default threshold and 5 meets it, so the comparison
    // includes the threshold itself. Hunger alone does not earn a bone while the pet is inactive.
    for (int levels : {0, 4}) {
        AppData::SetClassicGamesEnded(levels);
        EXPECT_FALSE(PetManager::IsActive()) << levels;
        EXPECT_FALSE(BonesManager::NeedAddBoneToLevel()) << levels;
    }
    AppData::SetClassicGamesEnded(5);
    EXPECT_TRUE(PetManager::IsActive());
    EXPECT_TRUE(BonesManager::NeedAddBoneToLevel());  // hungry and no bone collected
}

TEST(PetManager, ARemoteZeroSwitchesThePetOff) {
    Start({{"pet_active_after_level", "0"}});
    // Zero has to be a special case. A plain "levels >= threshold" would hold for all three values
    // here and switch the pet on from the first game.
    for (int levels : {0, 5, 500}) {
        AppData::SetClassicGamesEnded(levels);
        EXPECT_FALSE(PetManager::IsActive()) << levels;
        EXPECT_FALSE(BonesManager::NeedAddBoneToLevel()) << levels;
    }
}

TEST(PetManager, TheFourthBoneFeedsThePetForTwelveHours) {
    Start();
    AppData::SetClassicGamesEnded(8);
    EXPECT_EQ(BonesManager::BonesForFeed(), 4);
    // While the pet is hungry, analytics reports the plain stored count, and three bones leave the
    // hunger date alone.
    for (int i = 1; i <= 3; ++i) {
        BonesManager::AddBone();
        EXPECT_EQ(BonesManager::BonesCount(), i);
        EXPECT_EQ(BonesManager::BonesCountForAnalytics(), i);
        EXPECT_TRUE(PetManager::IsHungry());
    }
    // The fourth bone does two things in one call: it sets the next hungry time and puts the count
    // back to 0. Analytics then cannot read the count alone, so it reports the full 4 for as long
    // as the pet is fed.
    BonesManager::AddBone();
    EXPECT_EQ(BonesManager::BonesCount(), 0);
    EXPECT_FALSE(PetManager::IsHungry());
    EXPECT_EQ(BonesManager::BonesCountForAnalytics(), 4);  // just fed
    EXPECT_FALSE(BonesManager::NeedAddBoneToLevel());
    EXPECT_NEAR(PetManager::LeftTimeForHungry().TotalHours(), 12.0, 1e-6);
    // Stored as the prefs date encoding of now + 12 hours, local time.
    const auto stored = lm::PlayerPrefsExtensions::DecodeDate(engine::PlayerPrefs::GetString("next_hungry_time"));
    // An assertion rather than an expectation, because the next line dereferences the optional.
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(*stored, lm::DateTime::Now().AddHours(12));

    // 43199 seconds leaves one second of the twelve hours, and two more land one second past the
    // end. The exact moment of 43200 is not pinned down here.
    FrameDriver::AdvanceClock(12 * 3600 - 1);
    EXPECT_FALSE(PetManager::IsHungry());
    FrameDriver::AdvanceClock(2);
    EXPECT_TRUE(PetManager::IsHungry());
    // The same stored 0 that read as 4 while fed now reads as 0, since the pet is hungry again.
    EXPECT_EQ(BonesManager::BonesCountForAnalytics(), 0);
    EXPECT_TRUE(BonesManager::NeedAddBoneToLevel());
}

TEST(PetManager, MovingTheClockForwardMakesThePetHungryEarlier) {
    Start({{"feed_time", "6"}});
    PetManager::UpdateNextHungryTime();
    EXPECT_FALSE(PetManager::IsHungry());
    // Hunger is worked out from the clock at each call, so no frame has to run after the jump. Fed
    // for 6 hours and moved on by 7, the time left is 6 - 7 = -1 hour.
    FrameDriver::SetClock(kNow + std::chrono::hours(7));
    EXPECT_TRUE(PetManager::IsHungry());
    EXPECT_NEAR(PetManager::LeftTimeForHungry().TotalHours(), -1.0, 1e-6);
}

// Zones as far from UTC as local time can be: the hunger clock still
// compares the stored local date with local time, an hour either side of it
// and days away.
TEST(PetManager, HungerFollowsLocalTimeInZonesFarFromUtc) {
    const char* saved = std::getenv("TZ");
    // The value is copied because setenv may invalidate the text getenv returned. After this, the
    // pointer serves just to tell whether TZ was set at all.
    const std::string previous = saved ? saved : "";
    Start();
    for (const char* zone : {"EAST-24:59:59", "EAST-14", "WEST+12", "WEST+24:59:59"}) {
        // In these POSIX strings the sign is reversed: EAST-14 is 14 hours ahead of UTC and
        // WEST+12 is 12 behind. The C library picks up the new value through tzset.
        setenv("TZ", zone, 1);
        tzset();
        // Mixing local time with UTC would shift the comparison by up to almost 25 hours, enough
        // to flip the answer for the offsets near zero. Zero itself is left out because the
        // expectation is a strict "before or after".
        for (int hours : {-73, -49, -47, -25, -13, -1, 1, 13, 25, 47, 49, 73}) {
            SCOPED_TRACE(::testing::Message() << zone << " " << hours << " h");
            PetManager::SetNextHungryTime(lm::DateTime::Now().AddHours(hours));
            EXPECT_EQ(PetManager::IsHungry(), hours < 0);
        }
    }
    // A variable that was unset must be removed again, since an empty TZ is not the same as none.
    // The loop uses expectations, which do not return early, so this point is reached even after a
    // failed check.
    if (saved)
        setenv("TZ", previous.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST(BonesManager, TheLevelsThatCarryABone) {
    Start({{"bone_level", "5"}});
    AppData::SetClassicGamesEnded(10);
    ASSERT_TRUE(PetManager::IsActive());
    ASSERT_TRUE(PetManager::IsHungry());
    // The next level is the current one plus the remote step: 10 + 5 = 15.
    BonesManager::IncreaseNextLevelBoneAdded();  // a bone placed on level 10
    EXPECT_EQ(BonesManager::NextLevelWithBone(), 15);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("last_level_bone", -1), 15);
    // The count must be above zero for the level rule to apply; with no bones, any level would
    // qualify, as the end of this test shows.
    BonesManager::AddBone();  // and collected
    struct Case {
        int level;
        bool bone;
    };
    // The match is exact: 14 is too early, and 16 has already gone past the stored 15.
    for (const Case& c : {Case{11, false}, Case{14, false}, Case{15, true}, Case{16, false}}) {
        AppData::SetClassicGamesEnded(c.level);
        EXPECT_EQ(BonesManager::NeedAddBoneToLevel(), c.bone) << c.level;
    }
    // No bone counted since the last feeding: every level gets one.
    BonesManager::SetBonesCount(0);
    AppData::SetClassicGamesEnded(12);
    EXPECT_TRUE(BonesManager::NeedAddBoneToLevel());
}

TEST(BrushesManager, TheColourCyclesThroughTwelve) {
    EXPECT_EQ(BrushesManager::CurrentBrush(), Brushes::brush_0);
    EXPECT_EQ(BrushesManager::CurrentBrushColorIndex(), 0);
    // Twelve colours are numbered 0 to 11, so eleven steps reach the last one and the twelfth
    // wraps to 0.
    for (int i = 1; i <= 11; ++i) {
        BrushesManager::IncreaseBrushColorIndex();
        EXPECT_EQ(BrushesManager::CurrentBrushColorIndex(), i);
    }
    BrushesManager::IncreaseBrushColorIndex();
    EXPECT_EQ(BrushesManager::CurrentBrushColorIndex(), 0);
    BrushesManager::SetCurrentBrush(Brushes::brush_6);
    EXPECT_EQ(BrushesManager::CurrentBrush(), Brushes::brush_6);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("cbk", -1), 6);
    EXPECT_EQ(engine::EnumName(Brushes::brush_6), "brush_6");
}

TEST(BrushesManager, StoredValuesOutOfRangeReadAsZero) {
    struct Case {
        int brush, colour;
        Brushes expectedBrush;
        int expectedColour;
    };
    // The first row holds the highest valid pair and the second the first values beyond it. A bad
    // value reads as 0 and is not clamped to the nearest end: brush 8 gives brush_0, not brush_7.
    const Case cases[] = {{7, 11, Brushes::brush_7, 11}, {8, 12, Brushes::brush_0, 0}, {-1, -3, Brushes::brush_0, 0},
                          {1000, 2147483647, Brushes::brush_0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.brush << "/" << c.colour);
        engine::PlayerPrefs::SetInt("cbk", c.brush);
        engine::PlayerPrefs::SetInt("cbcik", c.colour);
        EXPECT_EQ(BrushesManager::CurrentBrush(), c.expectedBrush);
        EXPECT_EQ(BrushesManager::CurrentBrushColorIndex(), c.expectedColour);
    }
    // The next colour after a bad one is 1.
    engine::PlayerPrefs::SetInt("cbcik", 40);
    // The step starts from the checked value: 40 reads as 0, then 0 + 1 = 1. Working on the raw
    // number would give 41 % 12 = 5.
    BrushesManager::IncreaseBrushColorIndex();
    EXPECT_EQ(BrushesManager::CurrentBrushColorIndex(), 1);
}

TEST(PetManager, AnalyticsReadsThePetState) {
    // The client answers with an empty string until the getters are registered. After that, one
    // registration gives "not_active", "hungry" and "happy" in turn, because the state is read at
    // each request.
    EXPECT_EQ(lm::AnalyticsClient::PuppyStatus(), "");
    PetManager::RegisterAnalyticsGetters();
    EXPECT_EQ(lm::AnalyticsClient::PuppyStatus(), "not_active");  // remote configuration not started yet
    Start();
    EXPECT_EQ(lm::AnalyticsClient::PuppyStatus(), "not_active");
    AppData::SetClassicGamesEnded(6);
    EXPECT_EQ(lm::AnalyticsClient::PuppyStatus(), "hungry");
    PetManager::UpdateNextHungryTime();
    EXPECT_EQ(lm::AnalyticsClient::PuppyStatus(), "happy");
}

}  // namespace
