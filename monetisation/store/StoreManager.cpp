/*
 * Forwards static store calls to the installed controller and raises the controller's events again
 * as the facade's own. Operations and product queries go through Require, which logs when there is
 * no controller; the state reads and the last-purchase records fall back silently. Initialize
 * connects the relays and registers the analytics records before it starts the controller, and
 * that order has to stay.
 */
#include "monetisation/store/StoreManager.h"

#include <utility>

#include "engine/core/Log.h"
#include "monetisation/store/StoreIapPlatform.h"
#include "services/analytics/backend/AnalyticsServices.h"

namespace lm {
namespace {

// What the purchase analytics reads of the facade.
class FacadeRecords : public IStorePurchaseRecords {
public:
    // These read through the facade at call time, so after a later Initialize they answer from the
    // new controller.
    std::string GetLastPlacement() const override { return StoreManager::GetLastPlacement(); }
    BuyProductSink GetLastSink() const override { return StoreManager::GetLastSink(); }
    std::vector<BuyProductSource> GetLastSources() const override { return StoreManager::GetLastSources(); }
};

}  // namespace

// The facade keeps ownership and does not reset the pointer after the first call, so callers
// borrow it and must not delete it.
IIapPlatform* StoreManager::Platform() {
    if (!_platform) _platform = std::make_unique<StoreIapPlatform>();
    return _platform.get();
}

// Returns null after writing the error line, so a caller must test the result before using it.
ABaseIapController* StoreManager::Require(const char* operation) {
    if (!_controller) engine::Log::Error("[StoreManager] {} before Initialize", operation);
    return _controller.get();
}

void StoreManager::Initialize(std::shared_ptr<ABaseIapController> controller) {
    // The old relays go first; installing the same controller twice would otherwise raise the
    // static events twice.
    _relays.Clear();
    _controller = std::move(controller);
    // A null controller uninstalls the current one: the facade goes back to its answers from
    // before Initialize.
    if (!_controller) return;
    ABaseIapController& c = *_controller;
    _relays += c.OnInitializeSuccess().Connect([] { OnInitializeSuccess(); });
    _relays += c.OnInitializationFailed().Connect(
        [](KolbrinInitializationFailureReason reason) { OnInitializationFailed(reason); });
    _relays += c.OnPurchaseProductSuccess().Connect(
        [](PurchaseResultType process, KolbrinProduct product) { OnPurchaseProductSuccess(process, product); });
    _relays += c.OnPurchaseProductFailed().Connect(
        [](PurchaseResultType process, std::optional<KolbrinProduct> product, KolbrinPurchaseFailureReason reason) {
            OnPurchaseProductFailed(process, product, reason);
        });
    _relays += c.OnRestoreEnded().Connect([](bool ok) { OnRestoreEnded(ok); });
    _relays += c.OnProductFetched().Connect([] { OnAdditionalProductFetched(); });
    _relays += c.OnNoAdsChanged().Connect([](bool isNoAds) { OnNoAdsChanged(isNoAds); });
    AnalyticsServices::RegisterStoreRecords(std::make_shared<FacadeRecords>());
    // Comes last because the controller may report success or failure inside this call, and the
    // relays must already be connected to pass that on.
    c.InternalInit();
}

void StoreManager::BuyProduct(const std::string& productId, const std::string& placement, const BuyProductSink& sink,
                              const std::vector<BuyProductSource>& sources, std::function<void(bool)> onBought) {
    if (auto* c = Require("BuyProduct")) {
        // The callback moves to the controller, which now owes the answer; the return keeps the
        // moved-from callback from being used below.
        c->BuyProduct(productId, placement, sink, sources, std::move(onBought));
        return;
    }
    // An empty callback is allowed, and calling an empty std::function would throw.
    if (onBought) onBought(false);
}

void StoreManager::RestorePurchases() {
    if (auto* c = Require("RestorePurchases")) c->RestorePurchases();
}

// These three skip Require, so polling them before Initialize writes no error lines; the short
// circuit yields false.
bool StoreManager::IsInitialized() { return _controller && _controller->IsInitialized(); }
bool StoreManager::IsNoAds() { return _controller && _controller->IsNoAds(); }
bool StoreManager::IsBuyingProcess() { return _controller && _controller->IsBuyingProcess(); }

std::optional<KolbrinProduct> StoreManager::GetProductInfo(const std::string& productId) {
    auto* c = Require("GetProductInfo");
    return c ? c->GetProductInfo(productId) : std::nullopt;
}
// With no controller the price is an empty string, and the error line is what tells the reason.
std::string StoreManager::GetPriceString(const std::string& productId) {
    auto* c = Require("GetPriceString");
    return c ? c->GetPriceString(productId) : std::string();
}
std::optional<float> StoreManager::GetPriceNum(const std::string& productId) {
    auto* c = Require("GetPriceNum");
    return c ? c->GetPriceNum(productId) : std::nullopt;
}
std::optional<float> StoreManager::GetDefaultPriceNum(const std::string& productId) {
    auto* c = Require("GetDefaultPriceNum");
    return c ? c->GetDefaultPriceNum(productId) : std::nullopt;
}
void StoreManager::AddAdditionalProducts(const std::vector<KolbrinBuilderProduct>& newKolbrinBuilderProducts) {
    if (auto* c = Require("AddAdditionalProducts")) c->AddAdditionalProducts(newKolbrinBuilderProducts);
}

std::string StoreManager::GetLastPlacement() { return _controller ? _controller->GetLastPlacement() : "none"; }
BuyProductSink StoreManager::GetLastSink() { return _controller ? _controller->GetLastSink() : BuyProductSink(); }
std::vector<BuyProductSource> StoreManager::GetLastSources() {
    return _controller ? _controller->GetLastSources() : std::vector<BuyProductSource>();
}

}  // namespace lm
