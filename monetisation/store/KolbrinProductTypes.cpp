/*
 * Translates store kinds into the names the store service uses as keys, and rebuilds id tables
 * under those names.
 */
#include "monetisation/store/KolbrinProductTypes.h"

#include <stdexcept>

namespace lm {

std::string KolbrinProductIdExtensions::ToStoreName(KolbrinIdsType idsType) {
    switch (idsType) {
        case KolbrinIdsType::GooglePlay: return "GooglePlay";
        case KolbrinIdsType::AppStore: return "AppleAppStore";
        case KolbrinIdsType::Huawei: return "HuaweiStore";
    }
    // Reached only by a value cast from outside the enumeration, such as 3.
    throw std::out_of_range("idsType: " + std::to_string(static_cast<int>(idsType)));
}

std::map<std::string, std::string> KolbrinProductIdExtensions::ToIDs(
    const std::map<KolbrinIdsType, std::string>& storeIds) {
    std::map<std::string, std::string> ids;
    // The three names differ, so no entry overwrites another.
    for (const auto& [store, id] : storeIds) ids[ToStoreName(store)] = id;
    return ids;
}

}  // namespace lm
