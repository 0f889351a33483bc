// The level-gift schedule and the bonus-gift allowance after shop visits.

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <utility>
#include <vector>

#include "GameTestSupport.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/economy/GiftProgress.h"
#include "game/economy/RewardsAfterShopLogic.h"
#include "runtime/DateTime.h"

namespace {
using Client::Scripts::GiftProgress;
using Client::Scripts::RewardsAfterShopLogic;
using lm::DateTime;

// For a count n, next is the first gift step above n, start is the last step at or below it (0
// before the first gift), done is n - start and length is next - start. So 21 gives 27, 21, 0 and
// 6. Past the last listed step, 215, gifts come 20 apart, which puts 236 between 235 and 255. A
// negative count keeps start at 0 and makes done negative.
TEST(GiftProgress, ScheduleTable) {
    struct Row {
        int n, next, start, done, length;
    };
    const std::vector<Row> rows = {
        {-4, 3, 0, -4, 3},       {0, 3, 0, 0, 3},         {1, 3, 0, 1, 3},         {2, 3, 0, 2, 3},
        {3, 5, 3, 0, 2},         {4, 5, 3, 1, 2},         {5, 10, 5, 0, 5},        {9, 10, 5, 4, 5},
        {10, 15, 10, 0, 5},      {21, 27, 21, 0, 6},      {100, 110, 100, 0, 10},  {214, 215, 195, 19, 20},
        {215, 235, 215, 0, 20},  {216, 235, 215, 1, 20},  {234, 235, 215, 19, 20}, {235, 255, 235, 0, 20},
        {236, 255, 235, 1, 20},  {255, 275, 255, 0, 20},  {10015, 10035, 10015, 0, 20},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(GiftProgress::GetNextGiftStep(r.n), r.next) << r.n;
        EXPECT_EQ(GiftProgress::GetStartGiftStep(r.n, r.next), r.start) << r.n;
        EXPECT_EQ(GiftProgress::ReturnLastAndCurrentInfo(r.n), std::make_pair(r.done, r.length)) << r.n;
    }
}

TEST(GiftProgress, EveryListedStepIsAGiftLevelAndNothingBetween) {
    const auto& steps = GiftProgress::giftLevelSteps();
    ASSERT_EQ(steps.size(), 23u);
    EXPECT_EQ(steps.front(), 3);
    EXPECT_EQ(steps.back(), 215);
    std::vector<int> gifts;
    // A count is a gift level when nothing is done yet towards the next step. Zero also has done
    // == 0, as the start of the first stretch, so n > 0 leaves it out.
    for (int n = 0; n <= 300; ++n)
        if (GiftProgress::ReturnLastAndCurrentInfo(n).first == 0 && n > 0) gifts.push_back(n);
    std::vector<int> expected = steps;
    for (int s = 235; s <= 300; s += 20) expected.push_back(s);
    EXPECT_EQ(gifts, expected);
}

// The largest int lies 12 past a step of the 20-apart schedule, so the step after it would be 8
// beyond the int range. The next step is held at the largest int instead, and the progress reads
// as complete, 20 of 20.
TEST(GiftProgress, AbsurdCountsStayInRange) {
    const int big = std::numeric_limits<int>::max();
    EXPECT_EQ(GiftProgress::GetNextGiftStep(big), big);
    const auto [done, length] = GiftProgress::ReturnLastAndCurrentInfo(big);
    EXPECT_EQ(length, 20);
    EXPECT_EQ(done, 20);
    EXPECT_EQ(GiftProgress::ReturnLastAndCurrentInfo(std::numeric_limits<int>::min()).second, 3);
}

// The wall clock at a local time of the device.
void SetLocalNow(const DateTime& local) {
    // A tick is 100 ns, so taking off the epoch's ticks and dividing by 10 gives microseconds
    // since 1970. The change to UTC comes first because the tests give their dates in device time.
    const auto utcTicks = local.ToUniversalTime().Ticks() - DateTime::UnixEpochTicks;
    engine::Clock::SetFixed(engine::Clock::TimePoint(std::chrono::microseconds(utcTicks / 10)));
}

class BonusGift : public ::testing::Test {
protected:
    void SetUp() override { service = lmtest::StartGameRemote({{"count_shop_rewards", "2"}}); }
    // The clock is shared by the whole process, so a fixed time left in place would carry over
    // into later tests.
    void TearDown() override { engine::Clock::UseSystem(); }
    std::shared_ptr<lmtest::FakeRemoteConfigService> service;
};

TEST_F(BonusGift, TheFirstGiftEverIsAllowedEvenWithACountOfZero) {
    service->active["count_shop_rewards"] = "0";
    SetLocalNow(DateTime(2024, 5, 10, 12, 0, 0, lm::DateTimeKind::Local));
    // MinValue marks that no gift was ever watched; that case is allowed although the count below
    // is 0.
    EXPECT_EQ(RewardsAfterShopLogic::LastWatchedTime(), DateTime::MinValue());
    EXPECT_TRUE(RewardsAfterShopLogic::IsCanShowReward());
    EXPECT_EQ(RewardsAfterShopLogic::CountRewardsForToday(), 0);
}

// Starts at 9:00 with 2 gifts. The first watch leaves 1, the next is refused at 9:59:59, allowed
// at exactly 10:00:00, and leaves 0. The reward type flips with both watches.
TEST_F(BonusGift, AnHourApartWhileTheDaysCountLasts) {
    SetLocalNow(DateTime(2024, 5, 10, 9, 0, 0, lm::DateTimeKind::Local));
    ASSERT_TRUE(RewardsAfterShopLogic::IsCanShowReward());
    EXPECT_TRUE(RewardsAfterShopLogic::LastTypeReward());
    RewardsAfterShopLogic::SetWatchReward();
    EXPECT_EQ(RewardsAfterShopLogic::CountRewardsForToday(), 1);
    EXPECT_FALSE(RewardsAfterShopLogic::LastTypeReward());

    engine::Clock::Advance(3599.0);
    EXPECT_FALSE(RewardsAfterShopLogic::IsCanShowReward()) << "not within the hour";
    engine::Clock::Advance(1.0);
    EXPECT_TRUE(RewardsAfterShopLogic::IsCanShowReward()) << "a whole hour later";
    RewardsAfterShopLogic::SetWatchReward();
    EXPECT_EQ(RewardsAfterShopLogic::CountRewardsForToday(), 0);
    EXPECT_TRUE(RewardsAfterShopLogic::LastTypeReward());

    // This is 15:00 on the same day: the hour has long passed, so the refusal can come from the
    // used-up count alone.
    engine::Clock::Advance(5 * 3600.0);
    EXPECT_FALSE(RewardsAfterShopLogic::IsCanShowReward()) << "the day's gifts are used up";
}

TEST_F(BonusGift, ANewDayRefillsToTheRemoteValueOfThatDay) {
    // Watched a minute before midnight, with none left afterwards.
    SetLocalNow(DateTime(2024, 5, 10, 23, 59, 0, lm::DateTimeKind::Local));
    // With one gift left, the watch below uses it up, and the refill after midnight shows as 0
    // turning into 2.
    RewardsAfterShopLogic::SetCountRewardsForToday(1);
    RewardsAfterShopLogic::SetWatchReward();
    ASSERT_EQ(RewardsAfterShopLogic::CountRewardsForToday(), 0);

    // Two minutes later it is another day, but the hour has not passed.
    engine::Clock::Advance(120.0);
    EXPECT_FALSE(RewardsAfterShopLogic::IsCanShowReward());
    EXPECT_EQ(RewardsAfterShopLogic::CountRewardsForToday(), 2) << "refilled on the new day";
    engine::Clock::Advance(3600.0);
    EXPECT_TRUE(RewardsAfterShopLogic::IsCanShowReward());

    // A count left over is not kept beyond the remote value: 3 left
    // yesterday becomes today's remote value.
    RewardsAfterShopLogic::SetCountRewardsForToday(3);
    service->active["count_shop_rewards"] = "1";
    // Goes from 01:01 on 11 May to 01:01 on 12 May, so both the hour and the day have changed.
    engine::Clock::Advance(24 * 3600.0);
    EXPECT_TRUE(RewardsAfterShopLogic::IsCanShowReward());
    EXPECT_EQ(RewardsAfterShopLogic::CountRewardsForToday(), 1);
}

TEST_F(BonusGift, EverySetterFlushesTheStore) {
    lmtest::TempDir dir;
    engine::PlayerPrefs::Open(dir / "prefs.db");
    SetLocalNow(DateTime(2024, 5, 10, 9, 0, 0, lm::DateTimeKind::Local));
    RewardsAfterShopLogic::SetWatchReward();
    // A second store on the same file sees what has reached the disk while PlayerPrefs is still
    // open, so a flush on closing would not be enough.
    engine::PrefsStore disk(dir / "prefs.db");
    EXPECT_TRUE(disk.HasKey(RewardsAfterShopLogic::LastWatchedTimeKey));
    // The default -1 differs from the expected 1 and 0, so a missing key cannot pass for a stored
    // value.
    EXPECT_EQ(disk.GetInt(RewardsAfterShopLogic::CountRewardsForTodayKey, -1), 1);
    EXPECT_EQ(disk.GetInt(RewardsAfterShopLogic::LastTypeRewardKey, -1), 0);
}

}  // namespace
