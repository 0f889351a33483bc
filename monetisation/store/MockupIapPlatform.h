#pragma once
// A store platform that stands in for the store outside the device: it is
// initialised at once, and every purchase of a catalogue product succeeds at
// once with the record the catalogue builds (no purchase token, date or order
// id). A product outside the catalogue fails with ProductUnavailable. It
// restores nothing and never fails its start.

#include <memory>

#include "monetisation/store/IIapPlatform.h"
#include "monetisation/store/StoreMockupController.h"

namespace lm {

class MockupIapPlatform : public IapPlatformEvents {
public:
    bool IsInitialized() const override { return _isInitialized; }

    // Keeps the catalogue, then raises OnInitializeSuccess and OnProductFetched.
    void Initialize(const std::vector<KolbrinBuilderProduct>& newKolbrinBuilderProducts) override;
    void BuyProduct(const std::string& productId) override;
    void RestorePurchases() override {}
    void AddAdditionalProducts(const std::vector<KolbrinBuilderProduct>& list) override;
    std::optional<KolbrinProduct> GetProductInfo(const std::string& productId) override;
    std::vector<KolbrinProduct> GetAllProducts() override;

private:
    bool _isInitialized = false;
    std::vector<KolbrinBuilderProduct> _builderProducts;
    std::unique_ptr<StoreMockupController> _mockupController;
};

}  // namespace lm
