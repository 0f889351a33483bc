/*
 * Builds the record of what was given and writes it as formatted text or as JSON, with from_json
 * as the reading side.
 */
#include "monetisation/store/BuyProductSource.h"

#include <fmt/format.h>

#include <utility>

namespace lm {

BuyProductSource::BuyProductSource(std::string resourceType, std::string productId, std::string currency,
                                   std::int32_t amount)
    : ResourceType(std::move(resourceType)), ProductId(std::move(productId)), Currency(std::move(currency)),
      Amount(amount) {}

std::string BuyProductSource::ToString() const {
    // Doubled braces print as single ones, so the text opens with one brace; an Amount of 100 ends
    // it as "amount": "100" in quotes, whereas the JSON form keeps a number.
    return fmt::format(R"({{"resourse_type": "{}", "product_id": "{}", "currency": {}, "amount": "{}"}})", ResourceType,
                       ProductId, Currency, Amount);
}

std::string BuyProductSource::ToJsonText() const {
    // The conversion calls the header's to_json template, and ordered_json keeps the order in
    // which that inserts the members.
    nlohmann::ordered_json j = *this;
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void from_json(const engine::Json& j, BuyProductSource& s) {
    s.ResourceType = engine::JsonGet<std::string>(j, "ResourceType", "");
    s.ProductId = engine::JsonGet<std::string>(j, "ProductId", "");
    s.Currency = engine::JsonGet<std::string>(j, "Currency", "");
    s.Amount = engine::JsonGet<std::int32_t>(j, "Amount", 0);
}

}  // namespace lm
