#pragma once
// The TCF configuration asset "TcfConfig" (assets/Resources/TcfConfig.json):
// the vendor-list versions, its last update (Unix milliseconds) and the
// purposes the TC-string parser knows.
//
//   {"GvlSpecificationVersion": 3, "VendorListVersion": 61, "TcfPolicyVersion": 4,
//    "LastUpdated": 1714665928000,
//    "Purposes": [{"Id": 1, "Name": "...", "Consentable": true, "RightToObject": false}, ...]}

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "engine/sdk/tcf/VendorList.h"

namespace lm {

struct TcfScriptable {
    static inline const std::string kAssetName = "TcfConfig";

    std::int32_t GvlSpecificationVersion = 0;
    std::int32_t VendorListVersion = 0;
    std::int32_t TcfPolicyVersion = 0;
    std::int64_t LastUpdated = 0;
    std::vector<engine::sdk::tcf::Purpose> Purposes;

    // Fields that are missing or of the wrong type keep their defaults;
    // purposes without a positive "Id" are left out.
    static TcfScriptable FromJson(const engine::Json& j);
    // The asset; nullopt (with a log line) when it is missing or not an object.
    static std::optional<TcfScriptable> Load();
};

}  // namespace lm
