#include "monetisation/store/KolbrinProduct.h"

#include <fmt/format.h>

#include <cstdlib>
#include <utility>

namespace lm {

double PriceAsDecimal(float price) {
    const std::string text = fmt::format("{}", price);
    return std::strtod(text.c_str(), nullptr);
}

KolbrinProduct::KolbrinProduct(const KolbrinBuilderProduct& entry) {
    ProductDefinition.id = entry.Id;
    auto google = entry.StoreIds.find(KolbrinIdsType::GooglePlay);
    if (google != entry.StoreIds.end()) ProductDefinition.storeSpecificId = google->second;
    ProductDefinition.type = entry.ProductType;
    ProductDefinition.enabled = true;
    ProductMetadata.priceString = fmt::format("${}", entry.DefaultPrice);
    ProductMetadata.localizedTitle = entry.Name;
    ProductMetadata.localizedDescription = entry.Description;
    ProductMetadata.isoCurrencyCode = "USD";
    ProductMetadata.localizedPrice = PriceAsDecimal(entry.DefaultPrice);
}

KolbrinProduct::KolbrinProduct(KolbrinProductDefinition definition, KolbrinProductMetadata metadata)
    : ProductDefinition(std::move(definition)), ProductMetadata(std::move(metadata)) {}

}  // namespace lm
