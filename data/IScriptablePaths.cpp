/*
 * Builds the dashboard address for one platform's event types, using the app key read from a JSON
 * resource.
 */
#include "data/IScriptablePaths.h"

#include <fmt/format.h>

#include "engine/io/Resources.h"
#include "engine/json/Json.h"

namespace lm {

std::string IScriptablePaths::GetAdjustTokensUrl(const std::string& platform, std::int32_t page) const {
    // An unknown platform stops here, before the asset is loaded.
    const char* member = platform == "gp" ? "GooglePlayKey" : platform == "ios" ? "IosKey" : nullptr;
    if (member == nullptr) return {};
    auto keys = engine::Resources::LoadJson(kAdjustKeysResource);
    if (!keys) return {};
    // The empty default makes a missing key and an empty one end alike, with no address.
    const std::string key = engine::JsonGet<std::string>(*keys, member, "");
    if (key.empty()) return {};
    return fmt::format("{}dashboard/api/apps/{}/event_types?include_archived=false&page={}&per=30",
                       kAdjustDashboardEndpoint, key, page);
}

}  // namespace lm
