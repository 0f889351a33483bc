/*
 * Answers store calls from memory, raising each event inside the call that causes it, so a caller
 * can see its result before the call returns. Initialize keeps a copy of the catalogue, from which
 * BuyProduct builds its records, and creates the controller that serves the product lookups.
 */
#include "monetisation/store/MockupIapPlatform.h"

#include <algorithm>

namespace lm {

void MockupIapPlatform::Initialize(const std::vector<KolbrinBuilderProduct>& newKolbrinBuilderProducts) {
    _builderProducts = newKolbrinBuilderProducts;
    _mockupController = std::make_unique<StoreMockupController>(_builderProducts);
    // Set before the events, so a handler that asks IsInitialized or looks up a product already
    // gets an answer.
    _isInitialized = true;
    _onInitializeSuccess();
    _onProductFetched();
}

void MockupIapPlatform::BuyProduct(const std::string& productId) {
    // The first entry with the id wins if there are duplicates. Before Initialize the list is
    // empty, so the search finds nothing.
    auto entry = std::find_if(_builderProducts.begin(), _builderProducts.end(),
                              [&](const KolbrinBuilderProduct& e) { return e.Id == productId; });
    // Without a catalogue entry there is nothing to build a record from.
    if (entry == _builderProducts.end()) {
        _onPurchaseProductFailed(std::nullopt, KolbrinPurchaseFailureReason::ProductUnavailable);
        return;
    }
    _onPurchaseProductSuccess(KolbrinProduct(*entry));
}

void MockupIapPlatform::AddAdditionalProducts(const std::vector<KolbrinBuilderProduct>& list) {
    if (_mockupController) _mockupController->AddAddititonalProducts(list);
}

std::optional<KolbrinProduct> MockupIapPlatform::GetProductInfo(const std::string& productId) {
    // The controller exists only after Initialize, so earlier lookups find no product.
    if (!_mockupController) return std::nullopt;
    for (auto& record : _mockupController->GetProducts())
        if (record.ProductDefinition.id == productId) return record;
    return std::nullopt;
}

std::vector<KolbrinProduct> MockupIapPlatform::GetAllProducts() {
    return _mockupController ? _mockupController->GetProducts() : std::vector<KolbrinProduct>{};
}

}  // namespace lm
