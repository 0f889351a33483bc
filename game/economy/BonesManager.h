#pragma once
// The bones the player collects on the board towards the next feeding, and
// which levels carry a bone.
//
// While the pet feature is on and the pet is hungry, the level whose number
// (completed levels at its start) equals NextLevelWithBone gets a bone, and
// so does every level while no bone has been collected since the last
// feeding; placing a bone moves NextLevelWithBone bone_level levels on. The
// bones_for_feed-th bone feeds the pet: the count returns to 0 and the pet
// is full for feed_time hours.
//
// Stored: "bones_count", "last_level_bone" (integers, default 0); every
// setter flushes the store. Needs remote configuration started.

#include <cstdint>

namespace Client {

class BonesManager {
public:
    BonesManager() = delete;

    static std::int32_t BonesCount();
    static void SetBonesCount(std::int32_t value);
    static std::int32_t NextLevelWithBone();
    static void SetNextLevelWithBone(std::int32_t value);

    // The remote bones_for_feed.
    static std::int32_t BonesForFeed();
    // The pet is on and hungry, and this level is the one due or no bone is counted.
    static bool NeedAddBoneToLevel();
    // NextLevelWithBone = completed levels + bone_level.
    static void IncreaseNextLevelBoneAdded();
    // One more bone; the bones_for_feed-th feeds the pet.
    static void AddBone();
    // BonesCount, but BonesForFeed right after a feeding (0 bones, not hungry).
    static std::int32_t BonesCountForAnalytics();
};

}  // namespace Client
