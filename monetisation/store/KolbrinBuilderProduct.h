#pragma once
// One entry of the game's product catalogue as the game declares it.

#include <map>
#include <string>

#include "monetisation/store/KolbrinProductTypes.h"

namespace lm {

class KolbrinBuilderProduct {
public:
    KolbrinBuilderProduct() = default;
    KolbrinBuilderProduct(std::string id, KolbrinProductType kolbrinProductType,
                          std::map<KolbrinIdsType, std::string> storeIds, float defaultPrice, std::string name = {},
                          std::string description = {},
                          KolbrinProductFuncType kolbrinProductFuncType = KolbrinProductFuncType::None);

    // The type as the store service takes it (same three values); a value
    // outside them throws std::out_of_range.
    KolbrinProductType GetProductType() const;

    std::string Id;
    KolbrinProductType ProductType = KolbrinProductType::Consumable;
    std::map<KolbrinIdsType, std::string> StoreIds;
    KolbrinProductFuncType ProductFuncType = KolbrinProductFuncType::None;
    float DefaultPrice = 0.0f;  // US dollars, shown until the store answers
    std::string Name;
    std::string Description;
};

}  // namespace lm
