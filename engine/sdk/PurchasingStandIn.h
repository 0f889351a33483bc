#pragma once
// Desktop stand-in for the app store's in-app purchasing service.
//
// The app declares its catalogue at start; the store lists every declared
// product with the price text, price, currency, title and availability that
// the configuration asset "StoreListing" gives for its store id (--config
// overrides it like any asset):
//
//   {"products": {"com.example.small_coins": {"price": "0.99", "value": 0.99, "currency": "USD",
//                                             "title": "Small coins", "description": "", "available": true}}}
//
// A product the asset does not name is listed without a price text. With
// "available": false beside "products" the service cannot be used on this
// device: the start fails with PurchasingUnavailable, as offline. A buy
// opens the store's own confirmation window, a root canvas above every other
// one: StoreConfirm (Title, Product, Price, Buy, Cancel). Buy pays: the store
// records the purchase (order id, purchase token, date) as unconfirmed and
// hands it to the listener, whose answer "complete" confirms it; "pending"
// keeps it until ConfirmPendingPurchase. Cancel fails the purchase with
// UserCancelled. The store's side, the owned non-consumables and the
// unconfirmed purchases, lives in <persistent-data>/store/store.json (user
// only) and is delivered again to the listener after every start, as the
// store does.
//
// Calls are written as JSON lines to logs/store.jsonl ("op" names them;
// purchase tokens only as HashForLog hashes). Every answer comes on a later
// frame (NextFrame), never inside the call. Offline, the start fails with
// PurchasingUnavailable. Tests script failures of the start, of buys and of
// fetches, and deliver a paid purchase of a product the app never declared.
// Main thread only.

#include <functional>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/NamedEnum.h"
#include "engine/core/Time.h"

namespace engine::sdk::store {

inline constexpr std::string_view kLogFile = "store.jsonl";
inline constexpr const char* kListingAsset = "StoreListing";
// The store this build stands in for: the key of a product's store id.
inline constexpr const char* kStoreName = "GooglePlay";
inline constexpr const char* kConfirmWindowName = "StoreConfirm";
inline constexpr int kConfirmSortingOrder = 31000;

enum class ProductType { Consumable = 0, NonConsumable = 1, Subscription = 2 };
enum class InitializationFailureReason { PurchasingUnavailable = 0, NoProductsAvailable = 1, AppNotKnown = 2 };
enum class PurchaseFailureReason {
    PurchasingUnavailable = 0,
    ExistingPurchasePending = 1,
    ProductUnavailable = 2,
    SignatureInvalid = 3,
    UserCancelled = 4,
    PaymentDeclined = 5,
    DuplicateTransaction = 6,
    Unknown = 7,
};
enum class PurchaseProcessingResult { Complete, Pending };

// One product the app declares: its id, type and store id per store name.
struct CatalogEntry {
    std::string id;
    ProductType type = ProductType::Consumable;
    std::map<std::string, std::string> storeIds;
};

struct ProductDefinition {
    std::string id;
    std::string storeSpecificId;
    ProductType type = ProductType::Consumable;
    bool enabled = true;
};

struct ProductMetadata {
    std::string localizedPriceString;
    std::string localizedTitle;
    std::string localizedDescription;
    std::string isoCurrencyCode;
    double localizedPrice = 0.0;
};

// A paid purchase as the store records it.
struct PurchaseData {
    std::string storeSpecificId;
    std::string orderId;
    std::string purchaseToken;  // a credential
    Clock::TimePoint purchaseTime{};
    bool operator==(const PurchaseData&) const = default;
};

struct Product {
    ProductDefinition definition;
    ProductMetadata metadata;
    bool availableToPurchase = true;
    // Set on the product handed to ProcessPurchase: the purchase delivered.
    std::optional<PurchaseData> purchase;
};

struct PurchaseFailureDescription {
    std::string productId;
    PurchaseFailureReason reason = PurchaseFailureReason::Unknown;
    std::string message;
};

// What the store keeps on the device.
struct StoreState {
    std::vector<PurchaseData> owned;        // non-consumables and subscriptions, confirmed
    std::vector<PurchaseData> unconfirmed;  // paid, not yet confirmed by the app
    bool operator==(const StoreState&) const = default;
};
// Reads the store file's text; nullopt when it is not a store file. Entries
// with a missing or wrong member are skipped. Never throws.
std::optional<StoreState> ParseStoreState(std::string_view text);
std::string SerializeStoreState(const StoreState& state);

class StoreController;
class StoreExtensions;

// The app's side. The store holds it weakly: answers to a listener that is
// gone are dropped (a paid purchase then stays unconfirmed).
class IStoreListener {
public:
    virtual ~IStoreListener() = default;
    virtual void OnInitialized(std::shared_ptr<StoreController> controller,
                               std::shared_ptr<StoreExtensions> extensions) = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason, const std::string& message) = 0;
    // A paid purchase to apply; product is null when the purchase is of a
    // product the store does not list for this app.
    virtual PurchaseProcessingResult ProcessPurchase(const Product* product) = 0;
    // product is null when the id is not listed.
    virtual void OnPurchaseFailed(const Product* product, const PurchaseFailureDescription& failure) = 0;
};

// The store after a successful start. Answers of a controller from before a
// Restart() are dropped.
class StoreController {
public:
    // Every listed product, in declaration order.
    const std::vector<Product>& Products() const;
    const Product* WithId(const std::string& productId) const;
    // Opens the confirmation window, or fails (on the next frame) when the
    // product is not listed or not available, another purchase waits for its
    // answer, a non-consumable is owned already, or a failure is scripted.
    void InitiatePurchase(const std::string& productId);
    // Confirms an unconfirmed purchase of this product (the one with its order id).
    void ConfirmPendingPurchase(const Product& product);
    // Adds (or replaces) products; onSuccess or onFailure on the next frame.
    void FetchAdditionalProducts(const std::vector<CatalogEntry>& entries, std::function<void()> onSuccess,
                                 std::function<void(InitializationFailureReason, std::string)> onFailure);

private:
    friend class Purchasing;
    explicit StoreController(std::uint64_t generation) : _generation(generation) {}
    std::uint64_t _generation;
};

class StoreExtensions {
public:
    // Hands every owned non-consumable and unconfirmed purchase to the
    // listener again, then onDone(true); offline onDone(false).
    void RestoreTransactions(std::function<void(bool, std::string)> onDone);

private:
    friend class Purchasing;
    explicit StoreExtensions(std::uint64_t generation) : _generation(generation) {}
    std::uint64_t _generation;
};

class Purchasing {
public:
    Purchasing() = delete;

    // Starts the store with the catalogue; the listener hears OnInitialized
    // or OnInitializeFailed on the next frame, then the purchases the store
    // delivers again. A later call starts it again for that listener.
    static void Initialize(std::weak_ptr<IStoreListener> listener, std::vector<CatalogEntry> catalog);

    // ---- For tests and tools
    // The next starts fail with these reasons, in order.
    static void ScriptInitializationFailures(std::vector<InitializationFailureReason> reasons);
    // The next buys fail with these reasons, without a window.
    static void ScriptPurchaseFailures(std::vector<PurchaseFailureReason> reasons);
    // The next fetches of more products fail with these reasons.
    static void ScriptFetchFailures(std::vector<InitializationFailureReason> reasons);
    // A paid purchase of a store id the app never declared: recorded as
    // unconfirmed and handed to the listener (without a product) on the next frame.
    static void DeliverUndeclaredPurchase(const std::string& storeSpecificId);
    // Whether the confirmation window is open.
    static bool IsConfirmationOpen();
    // The store's side as it is now (loaded from the file when not yet read).
    static StoreState CurrentState();
    static std::string StatePath();
    static int InitializeCount();
};

// Drops every in-memory state, pending answer and open window, as a new
// process would start; the store file stays.
void Restart();

}  // namespace engine::sdk::store

LM_ENUM_NAMES(engine::sdk::store::ProductType, Consumable, NonConsumable, Subscription)
LM_ENUM_NAMES(engine::sdk::store::InitializationFailureReason, PurchasingUnavailable, NoProductsAvailable, AppNotKnown)
LM_ENUM_NAMES(engine::sdk::store::PurchaseFailureReason, PurchasingUnavailable, ExistingPurchasePending,
              ProductUnavailable, SignatureInvalid, UserCancelled, PaymentDeclined, DuplicateTransaction, Unknown)
LM_ENUM_NAMES(engine::sdk::store::PurchaseProcessingResult, Complete, Pending)
