/*
 * Builds the cost record and turns it into two texts: a fixed format string for ToString, and JSON
 * through the header's to_json for ToJsonText. from_json reads the same four member names back.
 */
#include "monetisation/store/BuyProductSink.h"

#include <fmt/format.h>

#include <utility>

namespace lm {

BuyProductSink::BuyProductSink(std::string resourceType, std::string productId)
    : ResourceType(std::move(resourceType)), ProductId(std::move(productId)), Currency("USD"), Amount(0.0) {}

std::string BuyProductSink::ToString() const {
    return fmt::format(R"({{"resourse_type": "{}", "product_id": "{}", "currency": {}, "amount": "{}"}})", ResourceType,
                       ProductId, Currency, Amount);
}

std::string BuyProductSink::ToJsonText() const {
    nlohmann::ordered_json j = *this;
    // An indent of -1 gives one compact line, and the replace handler substitutes invalid UTF-8
    // bytes where the default handler would throw.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void from_json(const engine::Json& j, BuyProductSink& s) {
    s.ResourceType = engine::JsonGet<std::string>(j, "ResourceType", "");
    s.ProductId = engine::JsonGet<std::string>(j, "ProductId", "");
    s.Currency = engine::JsonGet<std::string>(j, "Currency", "");
    s.Amount = engine::JsonGet<double>(j, "Amount", 0.0);
}

}  // namespace lm
