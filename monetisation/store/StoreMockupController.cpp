/*
 * Keeps a list of product records built from catalogue entries; GetProducts hands out a copy, so
 * callers cannot change the list.
 */
#include "monetisation/store/StoreMockupController.h"

#include <algorithm>

namespace lm {

StoreMockupController::StoreMockupController(const std::vector<KolbrinBuilderProduct>& builderProducts) {
    _kolbrinProducts.reserve(builderProducts.size());
    for (const auto& entry : builderProducts) _kolbrinProducts.emplace_back(entry);
}

void StoreMockupController::AddAddititonalProducts(const std::vector<KolbrinBuilderProduct>& newKolbrinBuilderProducts) {
    for (const auto& entry : newKolbrinBuilderProducts) {
        // Linear search by id. With records A and B, adding a new B and then C leaves A, new B, C;
        // a repeated id within one batch ends with its last entry.
        auto same = std::find_if(_kolbrinProducts.begin(), _kolbrinProducts.end(), [&](const KolbrinProduct& p) {
            return p.ProductDefinition.id == entry.Id;
        });
        if (same != _kolbrinProducts.end())
            *same = KolbrinProduct(entry);
        else
            _kolbrinProducts.emplace_back(entry);
    }
}

}  // namespace lm
