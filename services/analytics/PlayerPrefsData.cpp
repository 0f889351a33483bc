/*
 * Reads and writes two analytics texts in player prefs, each under its own key; since a missing
 * key reads as "", a caller cannot tell it from a stored empty text.
 */
#include "services/analytics/PlayerPrefsData.h"

#include "engine/prefs/PlayerPrefs.h"

namespace lm {
using engine::PlayerPrefs;

std::string PlayerPrefsData::AnalyticsUserId() { return PlayerPrefs::GetString(PlayerPrefsKeys::UserId, ""); }
void PlayerPrefsData::SetAnalyticsUserId(const std::string& value) {
    PlayerPrefs::SetString(PlayerPrefsKeys::UserId, value);
    PlayerPrefs::Save();
}
std::string PlayerPrefsData::AttributionData() {
    return PlayerPrefs::GetString(PlayerPrefsKeys::AttributionData, "");
}
void PlayerPrefsData::SetAttributionData(const std::string& value) {
    PlayerPrefs::SetString(PlayerPrefsKeys::AttributionData, value);
    PlayerPrefs::Save();
}

}  // namespace lm
