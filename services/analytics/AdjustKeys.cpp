/*
 * Reads the token asset into a struct of three strings, giving nullopt unless it loads as a JSON
 * object; a missing member becomes empty text.
 */
#include "services/analytics/AdjustKeys.h"

#include "engine/io/Resources.h"
#include "engine/json/Json.h"

namespace lm {

std::optional<AdjustKeys> AdjustKeys::Load() {
    auto json = engine::Resources::LoadJson(ResourceName);
    if (!json || !json->is_object()) return std::nullopt;
    AdjustKeys keys;
    keys.GooglePlayKey = engine::JsonGet<std::string>(*json, "GooglePlayKey", "");
    keys.IosKey = engine::JsonGet<std::string>(*json, "IosKey", "");
    keys.HuaweiKey = engine::JsonGet<std::string>(*json, "HuaweiKey", "");
    return keys;
}

}  // namespace lm
