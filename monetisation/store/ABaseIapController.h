#pragma once
// The store controller: owns the product catalogue, drives one store
// platform, keeps the last known prices, runs the buy and restore requests
// and turns the platform's results into its events, the grant of what was
// bought (OnSuccessPurchaseCustomProduct, the game's) and the purchase
// analytics.
//
// One purchase is open at a time: a BuyProduct while one is open fails at
// once with ExistingPurchasePending. A purchase's completion runs once, for
// that purchase only; a success of another product (one the store delivers
// by itself) counts as a recovery. After every result the next one counts as
// a recovery until the next BuyProduct. The no-ads state is kept in the
// preferences ("store_no_ads"), so it holds on starts where the store cannot
// be reached. A failed start is tried again 60 s later, without limit.
// Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "monetisation/store/BuyProductSink.h"
#include "monetisation/store/BuyProductSource.h"
#include "monetisation/store/IIapPlatform.h"

namespace lm {

class ABaseIapController {
public:
    static inline const std::string LAST_PRICE_PREFS_KEY = "last_price_{0}";
    static inline const std::string LAST_PRICE_NUM_PREFS_KEY = "last_price_num_{0}";
    static inline const std::string RE_INITIALIZE_MODULE = "reinitialize_maintimer_key";
    static inline const std::string NO_ADS_PREFS_KEY = "store_no_ads";
    static constexpr double kReinitializeSeconds = 60.0;

    using PurchaseSuccessEvent = engine::Event<PurchaseResultType, KolbrinProduct>;
    using PurchaseFailedEvent =
        engine::Event<PurchaseResultType, std::optional<KolbrinProduct>, KolbrinPurchaseFailureReason>;

    // The platform is not owned and outlives the controller.
    ABaseIapController(IIapPlatform* platform, std::vector<KolbrinBuilderProduct> newKolbrinBuilderProducts);
    virtual ~ABaseIapController();
    ABaseIapController(const ABaseIapController&) = delete;
    ABaseIapController& operator=(const ABaseIapController&) = delete;

    // ---- Events
    engine::Event<>& OnInitializeSuccess() { return _onInitializeSuccess; }
    engine::Event<KolbrinInitializationFailureReason>& OnInitializationFailed() { return _onInitializationFailed; }
    PurchaseSuccessEvent& OnPurchaseProductSuccess() { return _onPurchaseProductSuccess; }
    PurchaseFailedEvent& OnPurchaseProductFailed() { return _onPurchaseProductFailed; }
    engine::Event<bool>& OnRestoreEnded() { return _onRestoreEnded; }
    engine::Event<>& OnProductFetched() { return _onProductFetched; }
    engine::Event<bool>& OnNoAdsChanged() { return _onNoAdsChanged; }

    // ---- Operations
    // Whether the player owns a no-ads product.
    virtual bool IsNoAds() const;
    // Asks the platform to initialise with the catalogue.
    virtual void InternalInit();
    // onBought(success) runs once: false at once when the store is not
    // initialised or another purchase is open, else when this purchase ends.
    virtual void BuyProduct(const std::string& productId, const std::string& placement, const BuyProductSink& sink,
                            const std::vector<BuyProductSource>& sources, std::function<void(bool)> onBought);
    // Nothing before initialisation or while a purchase is open.
    virtual void RestorePurchases();
    virtual void AddAdditionalProducts(const std::vector<KolbrinBuilderProduct>& newKolbrinBuilderProducts);
    // The platform's record, else the catalogue's; none outside the catalogue.
    virtual std::optional<KolbrinProduct> GetProductInfo(const std::string& productId);
    virtual std::string GetPriceString(const std::string& productId);
    virtual std::optional<float> GetPriceNum(const std::string& productId);
    virtual std::optional<float> GetDefaultPriceNum(const std::string& productId);

    bool IsInitialized() const { return _iapPlatform->IsInitialized(); }
    bool IsBuyingProcess() const { return _currentBuyingProcess; }
    PurchaseResultType CurrentPurchaseProcess() const { return _currentPurchaseProcess; }
    void SetCurrentPurchaseProcess(PurchaseResultType process) { _currentPurchaseProcess = process; }
    void Initialize() { InternalInit(); }
    std::string GetLastPlacement() const { return _lastPlacement; }
    BuyProductSink GetLastSink() const { return _lastSink; }
    std::vector<BuyProductSource> GetLastSources() const { return _lastSources; }
    const std::vector<KolbrinBuilderProduct>& Catalogue() const { return _kolbrinBuilderProduct; }

protected:
    virtual void OnPurchaseSuccessHandler(const KolbrinProduct& product);
    // Grants what the product gives.
    virtual void OnSuccessPurchaseCustomProduct(const KolbrinProduct& product) = 0;
    virtual void OnPurchaseFailedHandler(const std::optional<KolbrinProduct>& product,
                                         KolbrinPurchaseFailureReason failureReason);
    virtual void OnProductFetchedHandler();

    IIapPlatform* _iapPlatform;
    std::vector<KolbrinBuilderProduct> _kolbrinBuilderProduct;
    std::set<std::string> _noAdsProducts;

private:
    const KolbrinBuilderProduct* CatalogueEntry(const std::string& productId) const;
    bool IsPurchaseOpen() const;
    // Ends the open purchase: the next result is a recovery; the completion is handed back.
    std::function<void(bool)> EndPurchase();
    void RaiseNoAds(bool isNoAds);
    void ScheduleReinitialize();

    engine::Event<> _onInitializeSuccess;
    engine::Event<KolbrinInitializationFailureReason> _onInitializationFailed;
    PurchaseSuccessEvent _onPurchaseProductSuccess;
    PurchaseFailedEvent _onPurchaseProductFailed;
    engine::Event<bool> _onRestoreEnded;
    engine::Event<> _onProductFetched;
    engine::Event<bool> _onNoAdsChanged;

    PurchaseResultType _currentPurchaseProcess = PurchaseResultType::recovery_process;
    bool _currentBuyingProcess = false;
    std::string _buyingProductId;  // of the open purchase
    std::map<std::string, std::string> _costs;
    std::map<std::string, float> _costNums;
    std::function<void(bool)> _localBoughtCallback;
    std::string _lastPlacement = "none";
    BuyProductSink _lastSink;
    std::vector<BuyProductSource> _lastSources;
    bool _announcedNoAds = false;  // the state OnNoAdsChanged last told

    std::shared_ptr<int> _alive = std::make_shared<int>(0);
    engine::ConnectionSet _platformConnections;
};

}  // namespace lm
