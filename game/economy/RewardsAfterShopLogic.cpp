/*
 * Limits a rewarded gift by a daily count and a minimum wait, both kept in preferences.
 * IsCanShowReward also writes: it refills the count when the date differs, so it should run before
 * SetWatchReward takes one off.
 */
#include "game/economy/RewardsAfterShopLogic.h"

#include <limits>

#include "engine/prefs/PlayerPrefs.h"
#include "game/RemoteKey.h"
#include "runtime/prefs/PlayerPrefsExtensions.h"
#include "services/remoteconfig/RemoteConfigManager.h"

namespace Client::Scripts {
using lm::DateTime;
using lm::PlayerPrefsExtensions;
using Remote = lm::RemoteConfigManager<lm::RemoteKey>;

DateTime RewardsAfterShopLogic::LastWatchedTime() {
    return PlayerPrefsExtensions::GetDate(LastWatchedTimeKey, DateTime::MinValue());
}
void RewardsAfterShopLogic::SetLastWatchedTime(const DateTime& value) {
    PlayerPrefsExtensions::SetDate(LastWatchedTimeKey, value);
    engine::PlayerPrefs::Save();
}

std::int32_t RewardsAfterShopLogic::CountRewardsForToday() {
    return engine::PlayerPrefs::GetInt(CountRewardsForTodayKey, Remote::GetInt(lm::RemoteKey::count_shop_rewards));
}
void RewardsAfterShopLogic::SetCountRewardsForToday(std::int32_t value) {
    engine::PlayerPrefs::SetInt(CountRewardsForTodayKey, value);
    engine::PlayerPrefs::Save();
}

bool RewardsAfterShopLogic::LastTypeReward() { return PlayerPrefsExtensions::GetBool(LastTypeRewardKey, true); }
void RewardsAfterShopLogic::SetLastTypeReward(bool value) {
    PlayerPrefsExtensions::SetBool(LastTypeRewardKey, value);
    engine::PlayerPrefs::Save();
}

bool RewardsAfterShopLogic::IsCanShowReward() {
    const DateTime last = LastWatchedTime();
    const DateTime now = DateTime::Now();
    // The last watch time changes only when a gift is watched, so on a new day each call refills
    // until then.
    if (last.Date() != now.Date()) SetCountRewardsForToday(Remote::GetInt(lm::RemoteKey::count_shop_rewards));
    // Before the first gift neither the count nor the wait is checked.
    if (last == DateTime::MinValue()) return true;
    // A broken negative count counts as none left.
    if (CountRewardsForToday() <= 0) return false;
    // The wait carries over midnight: after a gift at 23:30, a check at 00:10 has a fresh count
    // but only 2400 seconds, so it is refused.
    const std::int64_t wholeSeconds = (now - last).Ticks / lm::TimeSpan::TicksPerSecond;
    return wholeSeconds >= MinSecondsBetweenRewards;
}

void RewardsAfterShopLogic::SetWatchReward() {
    SetLastWatchedTime(DateTime::Now());
    const std::int32_t count = CountRewardsForToday();
    // The guard keeps the subtraction from overflowing at the smallest integer.
    SetCountRewardsForToday(count > std::numeric_limits<std::int32_t>::min() ? count - 1 : count);
    SetLastTypeReward(!LastTypeReward());
}

}  // namespace Client::Scripts
