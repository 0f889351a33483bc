#pragma once
// The analytics texts kept in player prefs; a missing key reads as empty.
// Writes flush the store at once.

#include <string>

namespace lm {

class PlayerPrefsData {
public:
    PlayerPrefsData() = delete;

    struct PlayerPrefsKeys {
        static constexpr const char* AttributionData = "vq.an.at";
        static constexpr const char* UserId = "vq.an.uid";
    };

    static std::string AnalyticsUserId();
    static void SetAnalyticsUserId(const std::string& value);
    static std::string AttributionData();
    static void SetAttributionData(const std::string& value);
};

}  // namespace lm
