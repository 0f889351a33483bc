#pragma once
// The static store facade: products, prices, buying, restoring and the no-ads
// state, over the one store controller that Initialize installs. The store
// platform is made when it is first asked for (a StoreIapPlatform); the boot
// builds the game's controller over it.
//
// Before Initialize: IsInitialized, IsNoAds and IsBuyingProcess read false,
// BuyProduct fails at once (onBought(false), with an error line), the price
// and product queries answer nothing and RestorePurchases does nothing.
// Initialize also registers the last purchase's records with the analytics
// services. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "monetisation/store/ABaseIapController.h"

namespace lm {

class StoreManager {
public:
    StoreManager() = delete;

    // The controller's events, re-raised (subscribers may connect before Initialize).
    static inline engine::Event<> OnInitializeSuccess;
    static inline engine::Event<KolbrinInitializationFailureReason> OnInitializationFailed;
    static inline ABaseIapController::PurchaseSuccessEvent OnPurchaseProductSuccess;
    static inline ABaseIapController::PurchaseFailedEvent OnPurchaseProductFailed;
    static inline engine::Event<bool> OnRestoreEnded;
    static inline engine::Event<> OnAdditionalProductFetched;
    // The no-ads state changed; the argument is the new state.
    static inline engine::Event<bool> OnNoAdsChanged;

    // The process's store platform, made on first use; never null.
    static IIapPlatform* Platform();

    // Installs the controller, relays its events and starts store
    // initialisation. A later call replaces the controller.
    static void Initialize(std::shared_ptr<ABaseIapController> controller);

    static void BuyProduct(const std::string& productId, const std::string& placement, const BuyProductSink& sink,
                           const std::vector<BuyProductSource>& sources, std::function<void(bool)> onBought);
    static void RestorePurchases();

    static bool IsInitialized();
    // Whether the player owns a no-ads product; false while the store has no controller.
    static bool IsNoAds();
    static bool IsBuyingProcess();

    static std::optional<KolbrinProduct> GetProductInfo(const std::string& productId);
    static std::string GetPriceString(const std::string& productId);
    static std::optional<float> GetPriceNum(const std::string& productId);
    static std::optional<float> GetDefaultPriceNum(const std::string& productId);
    static void AddAdditionalProducts(const std::vector<KolbrinBuilderProduct>& newKolbrinBuilderProducts);

    // The last purchase's records ("none" and empty ones before any).
    static std::string GetLastPlacement();
    static BuyProductSink GetLastSink();
    static std::vector<BuyProductSource> GetLastSources();

    template <typename T>
    static T* GetController() {
        return dynamic_cast<T*>(_controller.get());
    }

private:
    static ABaseIapController* Require(const char* operation);

    static inline std::unique_ptr<IIapPlatform> _platform;
    static inline std::shared_ptr<ABaseIapController> _controller;
    static inline engine::ConnectionSet _relays;
};

}  // namespace lm
