/*
 * Reads the lookup service's settings and turns them into a request address. Load starts from the
 * switched-off defaults and fills them from the asset. RequestUrl then checks the switch, the URL,
 * its scheme and the key in that order, and the first that fails ends it with a fixed reason text.
 */
#include "services/device/GeoIpService.h"

#include <algorithm>

#include "engine/io/Resources.h"
#include "engine/json/Json.h"
#include "engine/net/Url.h"

namespace lm {
namespace {
bool IsKey(const std::string& key) {
    return key.size() == 6 && std::all_of(key.begin(), key.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

std::nullopt_t Refuse(std::string* whyNot, const char* reason) {
    if (whyNot) *whyNot = reason;
    return std::nullopt;
}
}  // namespace

GeoIpService GeoIpService::Load() {
    GeoIpService settings;
    auto json = engine::Resources::LoadJson(ResourceName);
    if (!json || !json->is_object()) return settings;
    settings.enabled = engine::JsonGet<bool>(*json, "enabled", false);
    settings.url = engine::JsonGet<std::string>(*json, "url", "");
    settings.key = engine::JsonGet<std::string>(*json, "key", "");
    return settings;
}

std::optional<std::string> GeoIpService::RequestUrl(std::string* whyNot) const {
    if (!enabled) return Refuse(whyNot, "it is not enabled");
    auto parts = engine::net::ParseUrl(url);
    if (!parts) return Refuse(whyNot, "its url is not a URL");
    const bool secure = parts->scheme == "https";
    if (!secure && !(parts->scheme == "http" && engine::net::IsLoopbackHost(parts->host)))
        return Refuse(whyNot, "its url is neither https nor http to a loopback host");
    // Lower-case letters need no escaping, so a key that passes can be joined into the query as it
    // is.
    if (!IsKey(key)) return Refuse(whyNot, "its key is not six lower-case letters");
    // Rebuilt from the parsed parts, so a path or query in the configured url is dropped.
    std::string root = parts->scheme + "://" + parts->host;
    if (!parts->port.empty()) root += ":" + parts->port;
    return root + "/?key=" + key + "&pretty=true";
}

}  // namespace lm
