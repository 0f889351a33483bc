/*
 * Sits between the game and the store platform: it starts purchases and restores, sorts the
 * platform's answers, and keeps the no-ads flag and the last known prices in the player prefs. The
 * constructor wires the platform's events to the handlers. BuyProduct or RestorePurchases marks
 * what is under way, and the success and failure handlers use those marks to tell the awaited
 * answer from an unrelated delivery. EndPurchase clears the marks, so handlers must work out the
 * kind of process before calling it.
 */
#include "monetisation/store/ABaseIapController.h"

#include <fmt/format.h>

#include <algorithm>
#include <regex>
#include <utility>

#include "engine/prefs/PlayerPrefs.h"
#include "runtime/MainTimer.h"
#include "runtime/prefs/PlayerPrefsExtensions.h"
#include "services/analytics/AnalyticsManager.h"

namespace lm {
namespace {

// The prices are saved per product id, so a later run can show the last fetched price before the
// store has answered.
std::string PriceKey(const std::string& productId) { return fmt::format("last_price_{}", productId); }
std::string PriceNumKey(const std::string& productId) { return fmt::format("last_price_num_{}", productId); }

// A price text of digits only, with an optional decimal part: the store left out the currency.
bool IsBareNumber(const std::string& text) {
    // Static, so the pattern is compiled once. "5" and "4.99" match; "$4.99", "4,99" and "4." do
    // not.
    static const std::regex bare(R"(^\d+(\.\d+)?$)");
    return std::regex_match(text, bare);
}

}  // namespace

ABaseIapController::ABaseIapController(IIapPlatform* platform,
                                       std::vector<KolbrinBuilderProduct> newKolbrinBuilderProducts)
    : _iapPlatform(platform), _kolbrinBuilderProduct(std::move(newKolbrinBuilderProducts)) {
    for (const auto& entry : _kolbrinBuilderProduct)
        if (entry.ProductFuncType == KolbrinProductFuncType::NoAds) _noAdsProducts.insert(entry.Id);
    // The baseline that OnProductFetchedHandler compares with. The class is named in the call
    // because no override in a derived class can run during construction.
    _announcedNoAds = ABaseIapController::IsNoAds();

    IIapPlatform& p = *_iapPlatform;
    _platformConnections += p.OnInitializeSuccess().Connect([this] { _onInitializeSuccess(); });
    _platformConnections += p.OnInitializationFailed().Connect([this](KolbrinInitializationFailureReason reason) {
        // Listeners hear of the failure first, then the next attempt is scheduled. Each failed
        // attempt comes through here again, so retries go on until one succeeds.
        _onInitializationFailed(reason);
        ScheduleReinitialize();
    });
    _platformConnections +=
        p.OnPurchaseProductSuccess().Connect([this](KolbrinProduct product) { OnPurchaseSuccessHandler(product); });
    _platformConnections += p.OnPurchaseProductFailed().Connect(
        [this](std::optional<KolbrinProduct> product, KolbrinPurchaseFailureReason reason) {
            OnPurchaseFailedHandler(product, reason);
        });
    _platformConnections += p.OnRestoreEnded().Connect([this](bool ok) {
        // The request is over either way; restored products have passed the success path.
        _currentBuyingProcess = false;
        _onRestoreEnded(ok);
    });
    _platformConnections += p.OnProductFetched().Connect([this] { OnProductFetchedHandler(); });
}

ABaseIapController::~ABaseIapController() = default;

void ABaseIapController::ScheduleReinitialize() {
    // The alarm may fire after this controller is gone. The captured pointer is therefore used
    // only once the weak reference shows that the controller still exists.
    std::weak_ptr<int> alive = _alive;
    // Replaces a pending alarm of the same key: one retry is ever pending.
    MainTimer::Subscribe(
        RE_INITIALIZE_MODULE,
        [alive, this] {
            if (alive.lock()) Initialize();
        },
        DateTime::Now().AddSeconds(kReinitializeSeconds));
}

bool ABaseIapController::IsNoAds() const { return PlayerPrefsExtensions::GetBool(NO_ADS_PREFS_KEY, false); }

void ABaseIapController::InternalInit() { _iapPlatform->Initialize(_kolbrinBuilderProduct); }

// Both marks are needed: a running restore also sets _currentBuyingProcess, but with
// recovery_process, and so does not count as an open purchase.
bool ABaseIapController::IsPurchaseOpen() const {
    return _currentBuyingProcess && _currentPurchaseProcess == PurchaseResultType::purchase_process;
}

// Resets the purchase state and hands the buyer's completion to the caller instead of calling it.
// The exchange leaves the member empty, so a completion is given out once, and the caller can run
// it last, when it may already start another purchase.
std::function<void(bool)> ABaseIapController::EndPurchase() {
    _currentBuyingProcess = false;
    _buyingProductId.clear();
    _currentPurchaseProcess = PurchaseResultType::recovery_process;
    return std::exchange(_localBoughtCallback, nullptr);
}

void ABaseIapController::BuyProduct(const std::string& productId, const std::string& placement,
                                    const BuyProductSink& sink, const std::vector<BuyProductSource>& sources,
                                    std::function<void(bool)> onBought) {
    if (IsPurchaseOpen()) {
        // The open purchase keeps its records and its completion.
        _onPurchaseProductFailed(PurchaseResultType::purchase_process, GetProductInfo(productId),
                                 KolbrinPurchaseFailureReason::ExistingPurchasePending);
        if (onBought) onBought(false);
        return;
    }
    // Stored before the platform is checked, because the failure handler below takes the
    // completion from this member to answer the buyer.
    _localBoughtCallback = std::move(onBought);
    _lastPlacement = placement.empty() ? "none" : placement;
    _lastSources = sources;
    _lastSink = sink;
    if (!_iapPlatform->IsInitialized()) {
        OnPurchaseFailedHandler(GetProductInfo(productId), KolbrinPurchaseFailureReason::PurchasingUnavailable);
        return;
    }
    // The marks are set before the platform is called, so that an answer arriving within that call
    // already finds the purchase open.
    _currentBuyingProcess = true;
    _buyingProductId = productId;
    _currentPurchaseProcess = PurchaseResultType::purchase_process;
    _iapPlatform->BuyProduct(productId);
}

void ABaseIapController::OnPurchaseSuccessHandler(const KolbrinProduct& product) {
    const std::string& id = product.ProductDefinition.id;
    // A success of another product than the one being bought is the store's own delivery.
    const bool ownPurchase = IsPurchaseOpen() && id == _buyingProductId;
    // Example: while "a" is being bought, a success for "a" is purchase_process and one for "b" is
    // recovery_process. With no purchase open, the current process applies, which is
    // recovery_process after EndPurchase or during a restore.
    const PurchaseResultType process = ownPurchase ? PurchaseResultType::purchase_process
                                       : IsPurchaseOpen() ? PurchaseResultType::recovery_process
                                                          : _currentPurchaseProcess;
    std::function<void(bool)> completion;
    // A delivery of another product skips this, so the open purchase keeps its marks and its
    // completion for its own answer.
    if (ownPurchase || !IsPurchaseOpen()) completion = EndPurchase();

    if (_noAdsProducts.count(id)) {
        // Read before the flag is written, or the change could not be seen. A recovery announces
        // no-ads even when it was already set, while a repeated purchase stays quiet.
        const bool was = IsNoAds();
        PlayerPrefsExtensions::SetBool(NO_ADS_PREFS_KEY, true);
        // Flushed before anyone is told, so listeners that call IsNoAds read the new value.
        engine::PlayerPrefs::Save();
        if (!was || process == PurchaseResultType::recovery_process) RaiseNoAds(true);
    }
    OnSuccessPurchaseCustomProduct(product);
    if (process == PurchaseResultType::recovery_process)
        AnalyticsManager::SendRestore();
    else if (process == PurchaseResultType::purchase_process)
        AnalyticsManager::SendPurchase(product);
    _onPurchaseProductSuccess(process, product);
    // Runs last, after the product's own handling, the analytics and the event. It is empty for
    // another product's delivery and for a restore.
    if (completion) completion(true);
}

void ABaseIapController::OnPurchaseFailedHandler(const std::optional<KolbrinProduct>& product,
                                                 KolbrinPurchaseFailureReason failureReason) {
    // A failure names the open purchase's product, or none.
    const bool other = IsPurchaseOpen() && product && product->ProductDefinition.id != _buyingProductId;
    const PurchaseResultType process = other ? PurchaseResultType::recovery_process : _currentPurchaseProcess;
    std::function<void(bool)> completion;
    if (!other) completion = EndPurchase();
    _onPurchaseProductFailed(process, product, failureReason);
    if (completion) completion(false);
}

void ABaseIapController::RestorePurchases() {
    // The request is dropped without an event when the store is not ready or a purchase is open,
    // so a caller waiting for the restore to end hears nothing in those cases.
    if (!_iapPlatform->IsInitialized() || IsPurchaseOpen()) return;
    _localBoughtCallback = nullptr;
    _currentBuyingProcess = true;
    _currentPurchaseProcess = PurchaseResultType::recovery_process;
    _iapPlatform->RestorePurchases();
}

void ABaseIapController::AddAdditionalProducts(const std::vector<KolbrinBuilderProduct>& newKolbrinBuilderProducts) {
    _iapPlatform->AddAdditionalProducts(newKolbrinBuilderProducts);
}

void ABaseIapController::RaiseNoAds(bool isNoAds) {
    // Updated before the event, so a product fetch triggered by a listener does not announce the
    // same state again.
    _announcedNoAds = isNoAds;
    _onNoAdsChanged(isNoAds);
}

void ABaseIapController::OnProductFetchedHandler() {
    if (!_iapPlatform->IsInitialized()) return;
    for (const KolbrinProduct& product : _iapPlatform->GetAllProducts()) {
        std::string text = product.ProductMetadata.priceString;
        // A product without a price text keeps the price cached or saved earlier.
        if (text.empty()) continue;
        // A bare "4.99" is shown as "$4.99"; texts that already carry a currency stay as they are.
        if (IsBareNumber(text)) text = "$" + text;
        const std::string& id = product.ProductDefinition.id;
        const auto number = static_cast<float>(product.ProductMetadata.localizedPrice);
        _costs[id] = text;
        _costNums[id] = number;
        engine::PlayerPrefs::SetString(PriceKey(id), text);
        engine::PlayerPrefs::SetFloat(PriceNumKey(id), number);
    }
    // Catches a no-ads state that changed outside the purchase path since it was last announced.
    if (const bool now = IsNoAds(); now != _announcedNoAds) RaiseNoAds(now);
    engine::PlayerPrefs::Save();
    // Raised after the caches are filled, so listeners asking for a price get the fetched one.
    _onProductFetched();
}

// The pointer leads into the catalogue vector and holds only while that vector is unchanged. With
// duplicate ids the first entry wins.
const KolbrinBuilderProduct* ABaseIapController::CatalogueEntry(const std::string& productId) const {
    auto it = std::find_if(_kolbrinBuilderProduct.begin(), _kolbrinBuilderProduct.end(),
                           [&](const KolbrinBuilderProduct& e) { return e.Id == productId; });
    return it == _kolbrinBuilderProduct.end() ? nullptr : &*it;
}

std::optional<KolbrinProduct> ABaseIapController::GetProductInfo(const std::string& productId) {
    // The platform's record wins; the catalogue entry stands in for a product the platform does
    // not return.
    if (auto record = _iapPlatform->GetProductInfo(productId)) return record;
    if (const KolbrinBuilderProduct* entry = CatalogueEntry(productId)) return KolbrinProduct(*entry);
    return std::nullopt;
}

// Tries the sources from freshest to most general: this run's fetch, the saved price, the store's
// record, then the catalogue. A default price of 4.99 gives "$4.99", and an unknown product gives
// an empty text.
std::string ABaseIapController::GetPriceString(const std::string& productId) {
    if (productId.empty()) return {};
    if (auto it = _costs.find(productId); it != _costs.end()) return it->second;
    if (engine::PlayerPrefs::HasKey(PriceKey(productId))) return engine::PlayerPrefs::GetString(PriceKey(productId));
    // A record the store lists without a price text falls through to the catalogue's.
    if (_iapPlatform->IsInitialized())
        if (auto info = GetProductInfo(productId); info && !info->ProductMetadata.priceString.empty())
            return info->ProductMetadata.priceString;
    if (const KolbrinBuilderProduct* entry = CatalogueEntry(productId))
        return fmt::format("${}", entry->DefaultPrice);
    return {};
}

std::optional<float> ABaseIapController::GetPriceNum(const std::string& productId) {
    if (productId.empty()) return std::nullopt;
    if (auto it = _costNums.find(productId); it != _costNums.end()) return it->second;
    if (engine::PlayerPrefs::HasKey(PriceNumKey(productId))) return engine::PlayerPrefs::GetFloat(PriceNumKey(productId));
    // Before the store is ready the catalogue price is used directly. Afterwards the number comes
    // from the product record, even if that record has no price text.
    if (!_iapPlatform->IsInitialized()) return GetDefaultPriceNum(productId);
    if (auto info = GetProductInfo(productId)) return static_cast<float>(info->ProductMetadata.localizedPrice);
    return std::nullopt;
}

std::optional<float> ABaseIapController::GetDefaultPriceNum(const std::string& productId) {
    if (const KolbrinBuilderProduct* entry = CatalogueEntry(productId)) return entry->DefaultPrice;
    return std::nullopt;
}

}  // namespace lm
