#pragma once
// What a purchase, reward or grant gave, for analytics.
//
// Text form (ToString): {"resourse_type": "coins", "product_id": "x", "currency": unit, "amount": "100"}
// JSON form: {"ResourceType":..., "ProductId":..., "Currency":..., "Amount": <number>}

#include <cstdint>
#include <string>

#include "engine/json/Json.h"

namespace lm {

struct BuyProductSource {
    BuyProductSource() = default;
    BuyProductSource(std::string resourceType, std::string productId, std::string currency, std::int32_t amount);

    std::string ResourceType;
    std::string ProductId;
    std::string Currency;
    std::int32_t Amount = 0;

    std::string ToString() const;
    // The JSON text with the members in declaration order.
    std::string ToJsonText() const;

    bool operator==(const BuyProductSource&) const = default;
};

template <typename BasicJson>
void to_json(BasicJson& j, const BuyProductSource& s) {
    j = BasicJson::object();
    j["ResourceType"] = s.ResourceType;
    j["ProductId"] = s.ProductId;
    j["Currency"] = s.Currency;
    j["Amount"] = s.Amount;
}
// Never throws: members that are missing or of another kind read as empty or 0.
void from_json(const engine::Json& j, BuyProductSource& s);

}  // namespace lm
