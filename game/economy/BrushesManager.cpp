/*
 * Keeps the chosen brush and its colour index in the preferences store. The setters write what
 * they are given, and the getters do the range check, so a bad stored value does no harm to the
 * callers that use it as an index.
 */
#include "game/economy/BrushesManager.h"

#include "engine/prefs/PlayerPrefs.h"
#include "game/GameConstants.h"

namespace Client {
namespace {

using Keys = GameConstants::PlayerPrefsKeys;

// The count is exclusive: with 12, 11 stays 11, while 12 and -1 give 0.
std::int32_t InRangeOrZero(std::int32_t value, std::int32_t count) { return value >= 0 && value < count ? value : 0; }

}  // namespace

Brushes BrushesManager::CurrentBrush() {
    return static_cast<Brushes>(InRangeOrZero(engine::PlayerPrefs::GetInt(Keys::CurrentBrushKey, 0), BrushCount));
}

void BrushesManager::SetCurrentBrush(Brushes brush) {
    engine::PlayerPrefs::SetInt(Keys::CurrentBrushKey, static_cast<std::int32_t>(brush));
    engine::PlayerPrefs::Save();
}

std::int32_t BrushesManager::CurrentBrushColorIndex() {
    return InRangeOrZero(engine::PlayerPrefs::GetInt(Keys::CurrentBrushColorIndexKey, 0), MaxCountColorIndex);
}

void BrushesManager::SetCurrentBrushColorIndex(std::int32_t index) {
    engine::PlayerPrefs::SetInt(Keys::CurrentBrushColorIndexKey, index);
    engine::PlayerPrefs::Save();
}

void BrushesManager::IncreaseBrushColorIndex() {
    // Steps from the checked value: a stored 40 reads as 0 and becomes 1, and 11 wraps to 0.
    const std::int32_t next = CurrentBrushColorIndex() + 1;
    SetCurrentBrushColorIndex(next >= MaxCountColorIndex ? 0 : next);
}

}  // namespace Client
