/*
 * Counts bones and picks the levels that carry one, with the state kept in the preferences store
 * and the limits read from remote configuration. NeedAddBoneToLevel decides for a level,
 * IncreaseNextLevelBoneAdded schedules the next one, and AddBone counts up until a feeding
 * restarts the cycle through PetManager.
 */
#include "game/economy/BonesManager.h"

#include "engine/prefs/PlayerPrefs.h"
#include "game/AppData.h"
#include "game/GameConstants.h"
#include "game/RemoteKey.h"
#include "game/economy/PetManager.h"
#include "runtime/prefs/SaturatedInt32.h"
#include "services/remoteconfig/RemoteConfigManager.h"

namespace Client {
namespace {

using Remote = lm::RemoteConfigManager<lm::RemoteKey>;
using Keys = GameConstants::PlayerPrefsKeys;

}  // namespace

std::int32_t BonesManager::BonesCount() { return engine::PlayerPrefs::GetInt(Keys::BonesCount, 0); }

void BonesManager::SetBonesCount(std::int32_t value) {
    engine::PlayerPrefs::SetInt(Keys::BonesCount, value);
    engine::PlayerPrefs::Save();
}

std::int32_t BonesManager::NextLevelWithBone() { return engine::PlayerPrefs::GetInt(Keys::LastLevelBone, 0); }

void BonesManager::SetNextLevelWithBone(std::int32_t value) {
    engine::PlayerPrefs::SetInt(Keys::LastLevelBone, value);
    engine::PlayerPrefs::Save();
}

std::int32_t BonesManager::BonesForFeed() { return Remote::GetInt(lm::RemoteKey::bones_for_feed); }

bool BonesManager::NeedAddBoneToLevel() {
    if (!PetManager::IsActive() || !PetManager::IsHungry()) return false;
    // The match is exact: with 45 stored, it holds only while 45 games are completed. The zero
    // count is the second way in, whatever number is stored.
    return NextLevelWithBone() == AppData::ClassicGamesEnded() || BonesCount() == 0;
}

void BonesManager::IncreaseNextLevelBoneAdded() {
    // Added in 64 bits, so the sum cannot overflow before it is narrowed.
    SetNextLevelWithBone(lm::SaturatedInt32::From(std::int64_t{AppData::ClassicGamesEnded()} +
                                                  Remote::GetInt(lm::RemoteKey::bone_level)));
}

void BonesManager::AddBone() {
    const std::int32_t count = lm::SaturatedInt32::From(std::int64_t{BonesCount()} + 1);
    SetBonesCount(count);
    // With bones_for_feed at 3, a stored 2 becomes 3, matches, and is reset to 0.
    if (count != BonesForFeed()) return;
    SetBonesCount(0);
    PetManager::UpdateNextHungryTime();
}

std::int32_t BonesManager::BonesCountForAnalytics() {
    const std::int32_t count = BonesCount();
    // A feeding has already reset the count, so a zero with a full pet is reported as the full
    // target.
    if (count == 0 && !PetManager::IsHungry()) return BonesForFeed();
    return count;
}

}  // namespace Client
