#pragma once
// The store platform over the app store's purchasing service
// (engine/sdk/PurchasingStandIn.h): it starts the online services, then
// declares the catalogue to the service; it starts purchases, turns the
// service's products into KolbrinProduct records (a delivered purchase's with
// its token, date and order id) and raises the service's answers as events,
// at the moment the service gives them.
//
// A purchase the service hands over is answered "complete" once the success
// event has been handled; one without a product raises a failure (Unknown)
// and is answered "pending", so the store keeps what was paid. Restoring asks
// the service to hand over what it keeps. Main thread only.

#include <memory>

#include "monetisation/store/IIapPlatform.h"

namespace engine::sdk::store {
class StoreController;
class StoreExtensions;
}  // namespace engine::sdk::store

namespace lm {

class StoreIapPlatform : public IapPlatformEvents {
public:
    static inline const std::string kEnvironment = "production";

    StoreIapPlatform();
    ~StoreIapPlatform() override;
    StoreIapPlatform(const StoreIapPlatform&) = delete;
    StoreIapPlatform& operator=(const StoreIapPlatform&) = delete;

    // Both the service's controller and its extensions are present.
    bool IsInitialized() const override;

    // Starts the set-up routine on the shared routine host.
    void Initialize(const std::vector<KolbrinBuilderProduct>& builderProducts) override;
    void BuyProduct(const std::string& productId) override;
    void RestorePurchases() override;
    void AddAdditionalProducts(const std::vector<KolbrinBuilderProduct>& newKolbrinBuilderProducts) override;
    std::optional<KolbrinProduct> GetProductInfo(const std::string& productId) override;
    std::vector<KolbrinProduct> GetAllProducts() override;

private:
    class Listener;
    friend class Listener;

    std::shared_ptr<Listener> _listener;
    std::shared_ptr<engine::sdk::store::StoreController> _storeController;
    std::shared_ptr<engine::sdk::store::StoreExtensions> _storeExtensionProvider;
};

}  // namespace lm
