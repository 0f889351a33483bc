/*
 * Connects the platform contract to the store service, turning catalogue entries into the
 * service's entries on the way in and its products into game records on the way out. Initialize
 * starts a coroutine that waits for the online services and then hands the listener and the
 * catalogue to the store. The listener's OnInitialized supplies the two objects that purchases,
 * restores and lookups go through; until then those calls fail, do nothing or return empty. The
 * shared listener also marks the platform's lifetime, so callbacks that arrive after its
 * destruction are dropped.
 */
#include "monetisation/store/StoreIapPlatform.h"

#include "engine/routine/Routine.h"
#include "engine/sdk/OnlineServices.h"
#include "engine/sdk/PurchasingStandIn.h"
#include "runtime/CoroutineManager.h"

namespace lm {
namespace sdk = engine::sdk::store;

namespace {

sdk::CatalogEntry ToEntry(const KolbrinBuilderProduct& product) {
    // The cast relies on both enumerations using the same numbers. GetProductType throws first for
    // a value outside the three, so a bad type never reaches the service.
    return {product.Id, static_cast<sdk::ProductType>(product.GetProductType()),
            KolbrinProductIdExtensions::ToIDs(product.StoreIds)};
}

std::vector<sdk::CatalogEntry> ToEntries(const std::vector<KolbrinBuilderProduct>& products) {
    std::vector<sdk::CatalogEntry> entries;
    entries.reserve(products.size());
    for (const auto& p : products) entries.push_back(ToEntry(p));
    return entries;
}

// Copies everything out of the service's product, so the record stays valid whatever happens to
// the original. The purchase fields are filled only when the product carries a purchase; otherwise
// the token and order id stay empty and the date is absent.
KolbrinProduct ToRecord(const sdk::Product& product) {
    KolbrinProductDefinition definition{product.definition.id, product.definition.storeSpecificId,
                                        static_cast<KolbrinProductType>(product.definition.type),
                                        product.definition.enabled};
    KolbrinProductMetadata metadata{product.metadata.localizedPriceString, product.metadata.localizedTitle,
                                    product.metadata.localizedDescription, product.metadata.isoCurrencyCode,
                                    product.metadata.localizedPrice};
    KolbrinProduct record(std::move(definition), std::move(metadata));
    if (product.purchase) {
        record.PurchaseToken = product.purchase->purchaseToken;
        record.TransactionId = product.purchase->orderId;
        // The cast to milliseconds drops any finer part: 1.2345 s after the epoch becomes 1234.
        record.PurchaseDate = DateTime::FromUnixMilliseconds(
            std::chrono::duration_cast<std::chrono::milliseconds>(product.purchase->purchaseTime.time_since_epoch())
                .count());
    }
    return record;
}

// Lets callers pass a lookup result straight in, with null becoming an absent record.
std::optional<KolbrinProduct> RecordOf(const sdk::Product* product) {
    if (!product) return std::nullopt;
    return ToRecord(*product);
}

// The online services first (their outcome is not examined), then the store.
engine::Routine SetUp(std::weak_ptr<sdk::IStoreListener> listener, std::vector<sdk::CatalogEntry> catalog) {
    // A null operation skips the wait, and the store is then set up at once.
    auto operation = engine::sdk::services::OnlineServices::InitializeAsync(StoreIapPlatform::kEnvironment);
    if (operation) {
        // The lambda holds its own copy of the operation, which keeps it usable while the
        // coroutine is suspended.
        engine::WaitUntil done{[operation] { return operation->IsDone(); }};
        co_await done;
    }
    // The platform may have been destroyed during the wait. Its listener goes with it, and the
    // store is then not started.
    if (listener.expired()) co_return;
    sdk::Purchasing::Initialize(listener, std::move(catalog));
}

}  // namespace

// The service's listener; it lives as long as the platform.
class StoreIapPlatform::Listener : public sdk::IStoreListener {
public:
    // The reference is not owning; it holds because the platform owns the listener, and other
    // holders in this code keep only weak pointers.
    explicit Listener(StoreIapPlatform& owner) : _owner(owner) {}

    void OnInitialized(std::shared_ptr<sdk::StoreController> controller,
                       std::shared_ptr<sdk::StoreExtensions> extensions) override {
        // Both objects are stored before the events are raised, so handlers already find
        // IsInitialized true and can query products.
        _owner._storeController = std::move(controller);
        _owner._storeExtensionProvider = std::move(extensions);
        _owner._onInitializeSuccess();
        _owner._onProductFetched();
    }
    void OnInitializeFailed(sdk::InitializationFailureReason reason, const std::string&) override {
        _owner._onInitializationFailed(static_cast<KolbrinInitializationFailureReason>(reason));
    }
    sdk::PurchaseProcessingResult ProcessPurchase(const sdk::Product* product) override {
        if (!product) {
            _owner._onPurchaseProductFailed(std::nullopt, KolbrinPurchaseFailureReason::Unknown);
            return sdk::PurchaseProcessingResult::Pending;
        }
        // The event is raised before Complete is returned, so the game hears of the purchase
        // before the store is told it is finished.
        _owner._onPurchaseProductSuccess(ToRecord(*product));
        return sdk::PurchaseProcessingResult::Complete;
    }
    void OnPurchaseFailed(const sdk::Product* product, const sdk::PurchaseFailureDescription& failure) override {
        _owner._onPurchaseProductFailed(RecordOf(product), static_cast<KolbrinPurchaseFailureReason>(failure.reason));
    }

private:
    StoreIapPlatform& _owner;
};

StoreIapPlatform::StoreIapPlatform() : _listener(std::make_shared<Listener>(*this)) {}
StoreIapPlatform::~StoreIapPlatform() = default;

// Both pointers are set together in OnInitialized, so a failed start leaves this false.
bool StoreIapPlatform::IsInitialized() const { return _storeController && _storeExtensionProvider; }

void StoreIapPlatform::Initialize(const std::vector<KolbrinBuilderProduct>& builderProducts) {
    // The catalogue is converted before the coroutine starts, so a bad product type throws here to
    // the caller. The coroutine owns the converted list and does not depend on builderProducts.
    CoroutineManager::StartCoroutineStatic(SetUp(_listener, ToEntries(builderProducts)));
}

void StoreIapPlatform::BuyProduct(const std::string& productId) {
    if (!IsInitialized()) {
        _onPurchaseProductFailed(std::nullopt, KolbrinPurchaseFailureReason::PurchasingUnavailable);
        return;
    }
    const sdk::Product* product = _storeController->WithId(productId);
    if (product && product->availableToPurchase) {
        // Nothing is raised here; the outcome arrives later through the listener's ProcessPurchase
        // or OnPurchaseFailed.
        _storeController->InitiatePurchase(productId);
        return;
    }
    // An unknown id reports no product, while a known one that cannot be bought reports its
    // record.
    _onPurchaseProductFailed(RecordOf(product), KolbrinPurchaseFailureReason::ProductUnavailable);
}

void StoreIapPlatform::RestorePurchases() {
    if (!IsInitialized()) return;
    // A captured this alone would dangle if the platform were destroyed before the answer; the
    // weak pointer is tested before this is used.
    std::weak_ptr<Listener> alive = _listener;
    _storeExtensionProvider->RestoreTransactions([this, alive](bool ok, const std::string&) {
        if (alive.lock()) _onRestoreEnded(ok);
    });
}

void StoreIapPlatform::AddAdditionalProducts(const std::vector<KolbrinBuilderProduct>& newKolbrinBuilderProducts) {
    if (!IsInitialized()) return;
    std::weak_ptr<Listener> alive = _listener;
    // Success raises only OnProductFetched, not a second OnInitializeSuccess. A failure comes out
    // on the same event as a failed start.
    _storeController->FetchAdditionalProducts(
        ToEntries(newKolbrinBuilderProducts),
        [this, alive] {
            if (alive.lock()) _onProductFetched();
        },
        [this, alive](sdk::InitializationFailureReason reason, const std::string&) {
            if (alive.lock()) _onInitializationFailed(static_cast<KolbrinInitializationFailureReason>(reason));
        });
}

std::optional<KolbrinProduct> StoreIapPlatform::GetProductInfo(const std::string& productId) {
    if (!IsInitialized()) return std::nullopt;
    return RecordOf(_storeController->WithId(productId));
}

std::vector<KolbrinProduct> StoreIapPlatform::GetAllProducts() {
    std::vector<KolbrinProduct> all;
    // Only a starting capacity; a longer product list makes the vector grow.
    all.reserve(32);
    if (!IsInitialized()) return all;
    for (const auto& product : _storeController->Products()) all.push_back(ToRecord(product));
    return all;
}

}  // namespace lm
