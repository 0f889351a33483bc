#pragma once
// The contract of a store platform: the store controller drives exactly one.
// Results come back as events, raised where the platform learns them.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "monetisation/store/KolbrinBuilderProduct.h"
#include "monetisation/store/KolbrinProduct.h"
#include "monetisation/store/KolbrinProductTypes.h"

namespace lm {

class IIapPlatform {
public:
    using FailedEvent = engine::Event<std::optional<KolbrinProduct>, KolbrinPurchaseFailureReason>;

    virtual ~IIapPlatform() = default;

    virtual bool IsInitialized() const = 0;

    virtual engine::Event<>& OnInitializeSuccess() = 0;
    virtual engine::Event<KolbrinInitializationFailureReason>& OnInitializationFailed() = 0;
    // The product is absent when the store named none.
    virtual FailedEvent& OnPurchaseProductFailed() = 0;
    virtual engine::Event<KolbrinProduct>& OnPurchaseProductSuccess() = 0;
    virtual engine::Event<bool>& OnRestoreEnded() = 0;
    virtual engine::Event<>& OnProductFetched() = 0;

    // Sets the store up with the catalogue.
    virtual void Initialize(const std::vector<KolbrinBuilderProduct>& newKolbrinBuilderProducts) = 0;
    virtual void BuyProduct(const std::string& productId) = 0;
    virtual void RestorePurchases() = 0;
    virtual void AddAdditionalProducts(const std::vector<KolbrinBuilderProduct>& newKolbrinBuilderProducts) = 0;
    virtual std::optional<KolbrinProduct> GetProductInfo(const std::string& productId) = 0;
    virtual std::vector<KolbrinProduct> GetAllProducts() = 0;
};

// The six events, for platforms to derive from.
class IapPlatformEvents : public IIapPlatform {
public:
    engine::Event<>& OnInitializeSuccess() override { return _onInitializeSuccess; }
    engine::Event<KolbrinInitializationFailureReason>& OnInitializationFailed() override {
        return _onInitializationFailed;
    }
    FailedEvent& OnPurchaseProductFailed() override { return _onPurchaseProductFailed; }
    engine::Event<KolbrinProduct>& OnPurchaseProductSuccess() override { return _onPurchaseProductSuccess; }
    engine::Event<bool>& OnRestoreEnded() override { return _onRestoreEnded; }
    engine::Event<>& OnProductFetched() override { return _onProductFetched; }

protected:
    engine::Event<> _onInitializeSuccess;
    engine::Event<KolbrinInitializationFailureReason> _onInitializationFailed;
    FailedEvent _onPurchaseProductFailed;
    engine::Event<KolbrinProduct> _onPurchaseProductSuccess;
    engine::Event<bool> _onRestoreEnded;
    engine::Event<> _onProductFetched;
};

}  // namespace lm
