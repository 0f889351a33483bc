#pragma once
// What a purchase or a spending cost, for analytics. Same text and JSON forms
// as BuyProductSource; the amount is a decimal.

#include <string>

#include "engine/json/Json.h"

namespace lm {

struct BuyProductSink {
    BuyProductSink() = default;
    // Currency "USD" and amount 0; callers that spend coins set both.
    BuyProductSink(std::string resourceType, std::string productId);

    std::string ResourceType;
    std::string ProductId;
    std::string Currency;
    double Amount = 0.0;

    std::string ToString() const;
    std::string ToJsonText() const;

    bool operator==(const BuyProductSink&) const = default;
};

template <typename BasicJson>
void to_json(BasicJson& j, const BuyProductSink& s) {
    j = BasicJson::object();
    j["ResourceType"] = s.ResourceType;
    j["ProductId"] = s.ProductId;
    j["Currency"] = s.Currency;
    j["Amount"] = s.Amount;
}
// Never throws: members that are missing or of another kind read as empty or 0.
void from_json(const engine::Json& j, BuyProductSink& s);

}  // namespace lm
