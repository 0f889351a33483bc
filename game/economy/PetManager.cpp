#include "game/economy/PetManager.h"

#include <cstdint>
#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "game/AppData.h"
#include "game/GameConstants.h"
#include "game/RemoteKey.h"
#include "runtime/prefs/PlayerPrefsExtensions.h"
#include "services/analytics/AnalyticsClient.h"
#include "services/remoteconfig/RemoteConfigManager.h"

namespace Client {
namespace {

using Remote = lm::RemoteConfigManager<lm::RemoteKey>;
using Keys = GameConstants::PlayerPrefsKeys;

// Zones lie within about a day of UTC (at most 25 hours for the C library's
// own rules): further than this from a date, UTC alone tells which side of
// it local time is, without the zone lookup.
constexpr std::int64_t kBeyondAnyZone = 2 * lm::TimeSpan::TicksPerDay;

// Local time now is later than `local`.
bool LocalNowIsLater(const lm::DateTime& local) {
    const std::int64_t utc = lm::DateTime::UtcNow().Ticks();
    if (utc - local.Ticks() > kBeyondAnyZone) return true;
    if (local.Ticks() - utc > kBeyondAnyZone) return false;
    return lm::DateTime::Now() > local;
}

}  // namespace

lm::DateTime PetManager::NextHungryTime() {
    static const std::string key = Keys::NextHungryTime;
    return lm::PlayerPrefsExtensions::GetDate(key, lm::DateTime::MinValue());
}

void PetManager::SetNextHungryTime(const lm::DateTime& value) {
    lm::PlayerPrefsExtensions::SetDate(Keys::NextHungryTime, value);
    engine::PlayerPrefs::Save();
}

bool PetManager::IsActive() {
    const std::int32_t after = Remote::GetInt(lm::RemoteKey::pet_active_after_level);
    return after != 0 && AppData::ClassicGamesEnded() >= after;
}

bool PetManager::IsHungry() { return LocalNowIsLater(NextHungryTime()); }

lm::TimeSpan PetManager::LeftTimeForHungry() { return NextHungryTime() - lm::DateTime::Now(); }

void PetManager::UpdateNextHungryTime() {
    SetNextHungryTime(lm::DateTime::Now().AddHours(Remote::GetInt(lm::RemoteKey::feed_time)));
}

void PetManager::RegisterAnalyticsGetters() {
    lm::AnalyticsClient::SetPetStateGetters([] { return Remote::IsInitialized() && IsActive(); },
                                            [] { return IsHungry(); });
}

}  // namespace Client
