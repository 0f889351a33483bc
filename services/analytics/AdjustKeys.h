#pragma once
// The attribution service's app tokens per store, from the configuration asset
// "AdjustKeys" (members "GooglePlayKey", "IosKey", "HuaweiKey").

#include <optional>
#include <string>

namespace lm {

struct AdjustKeys {
    static constexpr const char* ResourceName = "AdjustKeys";

    std::string GooglePlayKey;
    std::string IosKey;
    std::string HuaweiKey;

    // nullopt when the asset is missing or not a JSON object; members of
    // another kind read as empty.
    static std::optional<AdjustKeys> Load();
};

}  // namespace lm
