#pragma once
// The allowance of the bonus gift offered when the player leaves the shop: a
// rewarded ad that pays coins, a number of times per calendar day (remote
// count_shop_rewards) and at least an hour apart. Every setter flushes the
// preference store. Needs remote configuration started.

#include <cstdint>

#include "runtime/DateTime.h"

namespace Client::Scripts {

class RewardsAfterShopLogic {
public:
    RewardsAfterShopLogic() = delete;

    static constexpr const char* LastWatchedTimeKey = "last_watch_date_key";
    static constexpr const char* CountRewardsForTodayKey = "count_today_key";
    static constexpr const char* LastTypeRewardKey = "last_type_key";
    static constexpr std::int64_t MinSecondsBetweenRewards = 3600;

    // When the last bonus gift was watched to the end; the minimum date before the first.
    static lm::DateTime LastWatchedTime();
    static void SetLastWatchedTime(const lm::DateTime& value);
    // Gifts still allowed today; the remote count_shop_rewards until first stored.
    static std::int32_t CountRewardsForToday();
    static void SetCountRewardsForToday(std::int32_t value);
    // Flipped at every watched gift.
    static bool LastTypeReward();
    static void SetLastTypeReward(bool value);

    // Whether a bonus gift may be offered now. On a new calendar day the
    // day's count is first refilled with the remote value.
    static bool IsCanShowReward();
    // Books one watched gift.
    static void SetWatchReward();
};

}  // namespace Client::Scripts
