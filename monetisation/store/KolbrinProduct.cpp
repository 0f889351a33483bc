/*
 * Builds product records either from a catalogue entry, with US dollar prices, or from a
 * definition and metadata that the caller has already filled. Neither constructor sets the
 * purchase token, date or transaction id, so these stay empty until someone assigns them.
 */
#include "monetisation/store/KolbrinProduct.h"

#include <fmt/format.h>

#include <utility>

#include "services/analytics/AnalyticsParams.h"

namespace lm {

KolbrinProduct::KolbrinProduct(const KolbrinBuilderProduct& entry) {
    ProductDefinition.id = entry.Id;
    auto google = entry.StoreIds.find(KolbrinIdsType::GooglePlay);
    // An entry without a Google Play id leaves storeSpecificId empty.
    if (google != entry.StoreIds.end()) ProductDefinition.storeSpecificId = google->second;
    ProductDefinition.type = entry.ProductType;
    ProductDefinition.enabled = true;
    ProductMetadata.priceString = fmt::format("${}", entry.DefaultPrice);
    ProductMetadata.localizedTitle = entry.Name;
    ProductMetadata.localizedDescription = entry.Description;
    ProductMetadata.isoCurrencyCode = "USD";
    ProductMetadata.localizedPrice = WidenFloat(entry.DefaultPrice);  // 4.99f gives 4.99, not 4.98999...
}

KolbrinProduct::KolbrinProduct(KolbrinProductDefinition definition, KolbrinProductMetadata metadata)
    : ProductDefinition(std::move(definition)), ProductMetadata(std::move(metadata)) {}

}  // namespace lm
