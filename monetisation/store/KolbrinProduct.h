#pragma once
// A product as the game sees it once the store has described it (or, before
// that, as the catalogue declares it), with the purchase data of a completed
// purchase.

#include <optional>
#include <string>

#include "monetisation/store/KolbrinBuilderProduct.h"
#include "monetisation/store/KolbrinProductTypes.h"
#include "runtime/DateTime.h"

namespace lm {

struct KolbrinProductDefinition {
    std::string id;               // the game's product id
    std::string storeSpecificId;  // the id in the store
    KolbrinProductType type = KolbrinProductType::Consumable;
    bool enabled = true;
};

struct KolbrinProductMetadata {
    std::string priceString;  // the localised price text
    std::string localizedTitle;
    std::string localizedDescription;
    std::string isoCurrencyCode;
    double localizedPrice = 0.0;
};

class KolbrinProduct {
public:
    KolbrinProduct() = default;
    // The record the store answers with while it knows no better: the
    // catalogue's id, Google Play id, type and default price in US dollars.
    explicit KolbrinProduct(const KolbrinBuilderProduct& kolbrinBuilderProduct);
    KolbrinProduct(KolbrinProductDefinition definition, KolbrinProductMetadata metadata);

    KolbrinProductDefinition ProductDefinition;
    KolbrinProductMetadata ProductMetadata;
    std::string PurchaseToken;  // a credential: never logged or written in clear
    std::optional<DateTime> PurchaseDate;
    std::string TransactionId;
};

}  // namespace lm
