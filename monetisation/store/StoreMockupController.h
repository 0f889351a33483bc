#pragma once
// The product records the mock-up store serves: one per catalogue entry,
// built from the entry, in catalogue order.

#include <vector>

#include "monetisation/store/KolbrinBuilderProduct.h"
#include "monetisation/store/KolbrinProduct.h"

namespace lm {

class StoreMockupController {
public:
    explicit StoreMockupController(const std::vector<KolbrinBuilderProduct>& builderProducts);

    // A record per entry: one with the same id is replaced in place, a new one appended.
    void AddAddititonalProducts(const std::vector<KolbrinBuilderProduct>& newKolbrinBuilderProducts);
    std::vector<KolbrinProduct> GetProducts() const { return _kolbrinProducts; }

private:
    std::vector<KolbrinProduct> _kolbrinProducts;
};

}  // namespace lm
