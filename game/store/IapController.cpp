/*
 * Turns a finished store purchase into coins in the wallet, using two JSON lists in the player
 * preferences as its memory: transactions already granted and grants still waiting. A purchase
 * callback checks both lists, then either pays out at once or, when no wallet exists yet, adds an
 * entry to the waiting list. ApplyPendingGrants drains that list when the controller is built and
 * again when the wallet reports its start. Since both paths pay through Grant, the order of
 * preference writes there and in the drain loop is what keeps a purchase from being paid twice or
 * lost.
 */
#include "game/store/IapController.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/GameConstants.h"
#include "game/economy/ShopContainer.h"

namespace Client::Store {
namespace {
using lm::KolbrinBuilderProduct;
using lm::KolbrinIdsType;
using lm::KolbrinProductType;

// A purchase waiting for the wallet.
struct PendingGrant {
    std::string productId;
    std::string transactionId;  // empty for a record without one
    std::int32_t coins = 0;
};

// A prefs value that is not the list it should be reads as empty, with a warning.
engine::Json StoredList(const std::string& key) {
    // The default "[]" parses to an empty list, so a key that was not written yet gives no
    // warning.
    const std::string text = engine::PlayerPrefs::GetString(key, "[]");
    auto list = engine::ParseJson(text);
    if (list && list->is_array()) return *list;
    engine::Log::Warning("[IapController] the stored list '{}' is not a list; read as empty", key);
    return engine::Json::array();
}

void Store(const std::string& key, const engine::Json& list) {
    // The replace handler swaps invalid UTF-8 for a replacement character; the default one would
    // throw from dump on such an id.
    engine::PlayerPrefs::SetString(key, list.dump(-1, ' ', false, engine::Json::error_handler_t::replace));
}

bool IsGranted(const std::string& transactionId) {
    const engine::Json granted = StoredList(IapController::GRANTED_PREFS_KEY);
    // The type test comes first because get<std::string>() throws on an element that is not a
    // string.
    return std::any_of(granted.begin(), granted.end(),
                       [&](const engine::Json& id) { return id.is_string() && id.get<std::string>() == transactionId; });
}

void MarkGranted(const std::string& transactionId) {
    // An empty id must not enter the list, as it cannot tell one purchase from another.
    if (transactionId.empty()) return;
    engine::Json granted = StoredList(IapController::GRANTED_PREFS_KEY);
    granted.push_back(transactionId);
    Store(IapController::GRANTED_PREFS_KEY, granted);
}

std::vector<PendingGrant> Pending() {
    std::vector<PendingGrant> out;
    for (const auto& item : StoredList(IapController::PENDING_PREFS_KEY)) {
        // Damaged elements are passed over one by one, so the good entries beside them still load.
        if (!item.is_object()) continue;
        PendingGrant g{engine::JsonGet<std::string>(item, "product", ""), engine::JsonGet<std::string>(item, "transaction", ""),
                       engine::JsonGet<std::int32_t>(item, "coins", 0)};
        // A missing or non-positive amount is dropped here and disappears from the preferences at
        // the next StorePending.
        if (g.coins > 0) out.push_back(std::move(g));
    }
    return out;
}

// Replaces the whole stored queue, so callers pass every entry that should remain, not just a new
// one.
void StorePending(const std::vector<PendingGrant>& pending) {
    engine::Json list = engine::Json::array();
    for (const auto& g : pending)
        list.push_back({{"product", g.productId}, {"transaction", g.transactionId}, {"coins", g.coins}});
    Store(IapController::PENDING_PREFS_KEY, list);
}

bool IsQueued(const std::string& transactionId) {
    const auto pending = Pending();
    return std::any_of(pending.begin(), pending.end(),
                       [&](const PendingGrant& g) { return g.transactionId == transactionId; });
}

// The id is recorded before the coins: the wallet flushes the store with both.
void Grant(ShopContainer& wallet, const std::string& transactionId, std::int32_t coins) {
    // Both this write and the queue change made by ApplyPendingGrants precede the coins, so
    // whatever saves the coins saves the bookkeeping too.
    MarkGranted(transactionId);
    wallet.AddCurrencyCount(CurrencyType::Coin, coins, true);
    engine::PlayerPrefs::Save();
}

KolbrinBuilderProduct Entry(const char* id, KolbrinProductType type, const char* storeId, float price,
                            lm::KolbrinProductFuncType function = lm::KolbrinProductFuncType::None) {
    return KolbrinBuilderProduct(id, type, {{KolbrinIdsType::GooglePlay, storeId}, {KolbrinIdsType::AppStore, storeId}},
                                 price, {}, {}, function);
}

}  // namespace

const std::vector<KolbrinBuilderProduct>& IapController::Products() {
    using P = GameConstants::Products;
    // A function-local static is built on the first call and lives until exit, so the returned
    // reference stays valid for the base class.
    static const std::vector<KolbrinBuilderProduct> catalogue = {
        Entry(P::RemoveAdsKey, KolbrinProductType::NonConsumable, "com.kolbrin.brevondel.no_ads", 4.99f,
              lm::KolbrinProductFuncType::NoAds),
        Entry(P::CoinsSmallPackKey, KolbrinProductType::Consumable, "com.kolbrin.brevondel.small_coins", 0.99f),
        Entry(P::CoinsMediumPackKey, KolbrinProductType::Consumable, "com.kolbrin.brevondel.medium_coins", 2.99f),
        Entry(P::CoinsBigPackKey, KolbrinProductType::Consumable, "com.kolbrin.brevondel.big_coins", 4.99f),
    };
    return catalogue;
}

IapController::IapController(lm::IIapPlatform* platform) : ABaseIapController(platform, Products()) {
    // The handler captures nothing and calls a static method, so it needs no controller state.
    _walletStarted = ShopContainer::OnStarted.Connect([] { ApplyPendingGrants(); });
    // Covers a wallet that is already there when the controller is built; without one the call
    // returns at once.
    ApplyPendingGrants();
}

void IapController::OnSuccessPurchaseCustomProduct(const lm::KolbrinProduct& product) {
    const std::string& id = product.ProductDefinition.id;
    const std::int32_t coins = GameConstants::Products::GetCount(id);
    // A product without a coin count ends here and leaves no mark in either list.
    if (coins <= 0) return;
    const std::string& transaction = product.TransactionId;
    // The granted list catches a purchase already paid, the queue one still waiting. The empty
    // test matters: two records without an id would match each other in the queue, and the second
    // purchase would be dropped.
    if (!transaction.empty() && (IsGranted(transaction) || IsQueued(transaction))) {
        engine::Log::Info("[IapController] {} of order {} was granted before", id, transaction);
        return;
    }
    if (ShopContainer* wallet = ShopContainer::Instance()) {
        Grant(*wallet, transaction, coins);
        return;
    }
    auto pending = Pending();
    pending.push_back({id, transaction, coins});
    StorePending(pending);
    engine::PlayerPrefs::Save();
}

void IapController::ApplyPendingGrants() {
    ShopContainer* wallet = ShopContainer::Instance();
    if (!wallet) return;
    auto pending = Pending();
    while (!pending.empty()) {
        // This has to be a copy, since the erase on the next line would leave a reference to the
        // front pointing at another entry or at nothing.
        const PendingGrant next = pending.front();
        pending.erase(pending.begin());
        // The entry leaves the queue in the same flush that adds its coins.
        StorePending(pending);
        // The entry has already left the stored queue, so skipping it also discards the duplicate.
        if (!next.transactionId.empty() && IsGranted(next.transactionId)) continue;
        Grant(*wallet, next.transactionId, next.coins);
    }
    // With nothing valid queued the loop does not run, and this write clears out any malformed
    // entries Pending skipped.
    StorePending(pending);
    // Needed when the last entry was skipped as a duplicate, because then no Grant has saved the
    // shortened queue.
    engine::PlayerPrefs::Save();
}

}  // namespace Client::Store
