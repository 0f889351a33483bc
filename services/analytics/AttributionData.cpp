/*
 * Turns an attribution into JSON text and back. ToString writes all three keys, with null for an
 * unset field, and Parse reads a null or absent key as unset, so valid UTF-8 fields survive the
 * round trip unchanged.
 */
#include "services/analytics/AttributionData.h"

#include <utility>

#include "engine/json/Json.h"

namespace lm {

AttributionData::AttributionData(std::optional<std::string> network, std::optional<std::string> campaign,
                                 std::optional<std::string> creativeId)
    : Network(std::move(network)), Campaign(std::move(campaign)), CreativeId(std::move(creativeId)) {}

std::string AttributionData::ToString() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    auto put = [&j](const char* key, const std::optional<std::string>& v) {
        if (v)
            j[key] = *v;
        else
            j[key] = nullptr;
    };
    put("Network", Network);
    put("Campaign", Campaign);
    put("CreativeId", CreativeId);
    // An indent of -1 gives one compact line. The replace handler turns invalid UTF-8 into U+FFFD,
    // where the default one would throw.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::optional<AttributionData> AttributionData::Parse(const std::string& json) {
    auto j = engine::ParseJson(json);
    if (!j || !j->is_object()) return std::nullopt;
    AttributionData data;
    bool readable = true;
    auto read = [&](const char* key, std::optional<std::string>& out) {
        auto it = j->find(key);
        if (it == j->end() || it->is_null()) return;
        if (!it->is_string()) {
            // One field of another type, such as "Network":5, makes Parse reject the whole object;
            // the flag carries that out of the lambda.
            readable = false;
            return;
        }
        out = it->get<std::string>();
    };
    read("Network", data.Network);
    read("Campaign", data.Campaign);
    read("CreativeId", data.CreativeId);
    if (!readable) return std::nullopt;
    return data;
}

}  // namespace lm
