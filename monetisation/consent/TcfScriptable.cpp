/*
 * Turns the "TcfConfig" asset's JSON into a plain settings record. Load fetches the asset and
 * rejects it as a whole when it is absent or not an object; FromJson then reads field by field and
 * tolerates gaps, so a partly filled asset still yields a record.
 */
#include "monetisation/consent/TcfScriptable.h"

#include "engine/core/Log.h"
#include "engine/io/Resources.h"

namespace lm {

TcfScriptable TcfScriptable::FromJson(const engine::Json& j) {
    TcfScriptable s;
    s.GvlSpecificationVersion = engine::JsonGet<std::int32_t>(j, "GvlSpecificationVersion", 0);
    s.VendorListVersion = engine::JsonGet<std::int32_t>(j, "VendorListVersion", 0);
    s.TcfPolicyVersion = engine::JsonGet<std::int32_t>(j, "TcfPolicyVersion", 0);
    s.LastUpdated = engine::JsonGet<std::int64_t>(j, "LastUpdated", 0);
    if (auto it = j.find("Purposes"); j.is_object() && it != j.end() && it->is_array()) {
        for (const auto& p : *it) {
            engine::sdk::tcf::Purpose purpose;
            purpose.id = engine::JsonGet<int>(p, "Id", 0);
            purpose.name = engine::JsonGet<std::string>(p, "Name", "");
            purpose.consentable = engine::JsonGet<bool>(p, "Consentable", false);
            purpose.rightToObject = engine::JsonGet<bool>(p, "RightToObject", false);
            // A missing "Id" reads as 0, so this one test drops entries without an id as well as
            // zero and negative ones. Entries with the same id are all kept, in the asset's order.
            if (purpose.id > 0) s.Purposes.push_back(std::move(purpose));
        }
    }
    return s;
}

std::optional<TcfScriptable> TcfScriptable::Load() {
    auto j = engine::Resources::LoadJson(kAssetName);
    if (!j || !j->is_object()) {
        engine::Log::Error("[TcfScriptable] the asset '{}' is missing or not an object", kAssetName);
        return std::nullopt;
    }
    return FromJson(*j);
}

}  // namespace lm
