/*
 * Simulates a store: it builds products from a catalog and a listing asset, asks the player in a
 * window to confirm a purchase, and keeps paid purchases in a file until the app has applied them.
 * A purchase goes from InitiatePurchase to OpenWindow and Answer, which saves it as unconfirmed; a
 * later frame runs Deliver, and Confirm ends it once the listener answers Complete or the app
 * calls ConfirmPendingPurchase. The functions share one State, whose generation ties controllers,
 * windows and scheduled work to the run that made them. Initialize comes first, since Deliver
 * hands over nothing before it has succeeded.
 */
#include "engine/sdk/PurchasingStandIn.h"

#include <openssl/rand.h>

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <random>
#include <utility>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/UIFactory.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/core/Log.h"
#include "engine/core/Weak.h"
#include "engine/io/AppFolders.h"
#include "engine/io/PrivateFile.h"
#include "engine/io/Resources.h"
#include "engine/json/Json.h"
#include "engine/native/Connectivity.h"
#include "engine/sdk/NextFrame.h"
#include "engine/sdk/StandInLog.h"

namespace engine::sdk::store {
namespace {

constexpr int kStateVersion = 1;

struct State {
    // Answers scheduled before a Restart() are dropped.
    std::uint64_t generation = 0;
    // Held weakly, so the store does not keep the app's listener alive; a call to it locks the
    // pointer first and is skipped when the listener is gone.
    std::weak_ptr<IStoreListener> listener;
    std::vector<CatalogEntry> catalog;
    std::vector<Product> products;
    bool initialized = false;
    int initializeCount = 0;

    // Tells whether the file was tried already, even if it was absent or unreadable, so that it is
    // not read over newer changes in memory.
    bool stateLoaded = false;
    StoreState store;

    // Scripted outcomes, taken from the front one per call; an empty queue lets the normal checks
    // decide.
    std::deque<InitializationFailureReason> initFailures;
    std::deque<PurchaseFailureReason> purchaseFailures;
    std::deque<InitializationFailureReason> fetchFailures;

    // The purchase whose confirmation window is open.
    std::optional<std::string> confirming;
    Weak<Canvas> window;
};
State& S() {
    static State s;
    return s;
}

bool Current(std::uint64_t generation) { return S().generation == generation; }

// Runs on a later frame unless the store was restarted meanwhile.
void Later(std::function<void()> action) {
    const auto generation = S().generation;
    NextFrame::Run([generation, action = std::move(action)] {
        if (Current(generation)) action();
    });
}

void Record(OrderedJson record) { StandInLog::Append(kLogFile, record); }

bool Online() { return native::Connectivity().GetReachability() != native::Reachability::NotReachable; }

std::int64_t ToMs(Clock::TimePoint t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

// ---- The store file

OrderedJson PurchaseJson(const PurchaseData& p) {
    return OrderedJson{{"product", p.storeSpecificId},
                       {"order_id", p.orderId},
                       {"token", p.purchaseToken},
                       {"time_ms", ToMs(p.purchaseTime)}};
}

// Reads one purchase entry and gives nullopt when a member is missing, of the wrong type or out of
// range. The product and order id must have text, since lookups go by them; an empty token is
// accepted.
std::optional<PurchaseData> PurchaseFrom(const Json& j) {
    if (!j.is_object()) return std::nullopt;
    const auto product = j.find("product");
    const auto order = j.find("order_id");
    const auto token = j.find("token");
    const auto time = j.find("time_ms");
    if (product == j.end() || !product->is_string() || order == j.end() || !order->is_string() ||
        token == j.end() || !token->is_string() || time == j.end() || !time->is_number_integer())
        return std::nullopt;
    PurchaseData p;
    p.storeSpecificId = product->get<std::string>();
    p.orderId = order->get<std::string>();
    p.purchaseToken = token->get<std::string>();
    if (p.storeSpecificId.empty() || p.orderId.empty()) return std::nullopt;
    // A time the clock cannot hold (about 292 years either side of 1970) is a wrong member.
    const std::int64_t maxMs = ToMs(Clock::TimePoint::max()), minMs = ToMs(Clock::TimePoint::min());
    // An unsigned number is compared as unsigned, because one above the signed 64-bit range would
    // turn negative when read as signed: 18446744073709551615 would become -1 and pass as a time
    // just before 1970.
    if (time->is_number_unsigned() ? time->get<std::uint64_t>() > static_cast<std::uint64_t>(maxMs)
                                    : time->get<std::int64_t>() < minMs || time->get<std::int64_t>() > maxMs)
        return std::nullopt;
    p.purchaseTime = Clock::TimePoint(std::chrono::milliseconds(time->get<std::int64_t>()));
    return p;
}

// An entry that cannot be read is left out and the others stay, so one bad purchase does not
// discard the file. A missing list, or one that is no array, gives an empty result.
std::vector<PurchaseData> PurchasesFrom(const Json& j, const char* key) {
    std::vector<PurchaseData> out;
    const auto list = j.find(key);
    if (list == j.end() || !list->is_array()) return out;
    for (const auto& item : *list)
        if (auto p = PurchaseFrom(item)) out.push_back(std::move(*p));
    return out;
}

void LoadState() {
    auto& s = S();
    if (s.stateLoaded) return;
    s.stateLoaded = true;
    const std::string path = Purchasing::StatePath();
    if (!std::filesystem::exists(path)) return;
    const auto text = PrivateFile::Read(path);
    const auto parsed = text ? ParseStoreState(*text) : std::nullopt;
    if (parsed) {
        s.store = *parsed;
        return;
    }
    // Kept aside for a person to look at; the store starts empty.
    const std::string aside = fmt::format("{}.bad-{}", path, ToMs(Clock::UtcNow()));
    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    Log::Error("[Store] the store file '{}' cannot be read; moved to '{}'", path, ec ? std::string("(not moved)") : aside);
}

// Writes the whole state each time, so LoadState has to run before a change is saved, or the
// purchases already in the file would be overwritten.
void SaveState() { PrivateFile::Write(Purchasing::StatePath(), SerializeStoreState(S().store)); }

// ---- Products

std::string StoreIdOf(const CatalogEntry& entry) {
    if (auto it = entry.storeIds.find(kStoreName); it != entry.storeIds.end() && !it->second.empty())
        return it->second;
    return entry.id;
}

// Joins a catalog entry with its listing item, found by store id. Without an item the product
// keeps its default price, texts and availability; an item that does not mention availability can
// be bought.
Product MakeProduct(const CatalogEntry& entry, const Json& listing) {
    Product p;
    p.definition = {entry.id, StoreIdOf(entry), entry.type, true};
    const auto it = listing.find(p.definition.storeSpecificId);
    if (it == listing.end() || !it->is_object()) return p;
    const Json& item = *it;
    p.metadata.localizedPriceString = JsonGet<std::string>(item, "price", "");
    p.metadata.localizedPrice = JsonGet<double>(item, "value", 0.0);
    p.metadata.isoCurrencyCode = JsonGet<std::string>(item, "currency", "");
    p.metadata.localizedTitle = JsonGet<std::string>(item, "title", "");
    p.metadata.localizedDescription = JsonGet<std::string>(item, "description", "");
    p.availableToPurchase = JsonGet<bool>(item, "available", true);
    return p;
}

// The listing's "available": false stands for a device whose store service cannot be used.
bool ServiceAvailable() {
    // A missing listing, or one that is no object, still counts as a working service.
    auto asset = Resources::LoadJson(kListingAsset);
    return !asset || !asset->is_object() || JsonGet<bool>(*asset, "available", true);
}

Json Listing() {
    auto asset = Resources::LoadJson(kListingAsset);
    if (!asset || !asset->is_object()) return Json::object();
    const auto products = asset->find("products");
    return products != asset->end() && products->is_object() ? *products : Json::object();
}

// Replaces a product with the same catalog id in place and appends the rest, so a second fetch
// adds no duplicates. Appending can move the vector, so pointers from ById or WithId must not be
// kept across this call.
void AddProducts(const std::vector<CatalogEntry>& entries) {
    const Json listing = Listing();
    auto& products = S().products;
    for (const auto& entry : entries) {
        Product made = MakeProduct(entry, listing);
        auto same = std::find_if(products.begin(), products.end(),
                                 [&](const Product& p) { return p.definition.id == entry.id; });
        if (same != products.end())
            *same = std::move(made);
        else
            products.push_back(std::move(made));
    }
}

const Product* ByStoreId(const std::string& storeSpecificId) {
    for (const auto& p : S().products)
        if (p.definition.storeSpecificId == storeSpecificId) return &p;
    return nullptr;
}

const Product* ById(const std::string& productId) {
    for (const auto& p : S().products)
        if (p.definition.id == productId) return &p;
    return nullptr;
}

bool IsDurable(ProductType type) { return type != ProductType::Consumable; }

bool Owns(const std::string& storeSpecificId) {
    const auto& owned = S().store.owned;
    return std::any_of(owned.begin(), owned.end(),
                       [&](const PurchaseData& p) { return p.storeSpecificId == storeSpecificId; });
}

std::mt19937_64& Generator() {
    static std::mt19937_64 generator{std::random_device{}()};
    return generator;
}

std::string Digits(int count) {
    std::uniform_int_distribution<int> digit(0, 9);
    std::string out;
    for (int i = 0; i < count; ++i) out += static_cast<char>('0' + digit(Generator()));
    return out;
}

// A purchase token: 48 hex digits from the system's random source.
std::string NewToken() {
    unsigned char raw[24];
    if (RAND_bytes(raw, sizeof raw) != 1)
        for (auto& b : raw) b = static_cast<unsigned char>(Generator()());
    std::string out;
    for (unsigned char b : raw) out += fmt::format("{:02x}", b);
    return out;
}

PurchaseData NewPurchase(const std::string& storeSpecificId) {
    PurchaseData p;
    p.storeSpecificId = storeSpecificId;
    // Four groups of digits, for example GPA.1234-5678-9012-34567. Confirm finds a purchase by
    // this id.
    p.orderId = fmt::format("GPA.{}-{}-{}-{}", Digits(4), Digits(4), Digits(4), Digits(5));
    p.purchaseToken = NewToken();
    // Whole milliseconds, as the store file keeps it.
    p.purchaseTime = std::chrono::time_point_cast<std::chrono::milliseconds>(Clock::UtcNow());
    return p;
}

// The log line carries a hash of the token, whereas PurchaseJson writes the token itself to the
// store file.
OrderedJson PurchaseRecord(const char* op, const PurchaseData& p) {
    return OrderedJson{{"op", op},
                       {"product", p.storeSpecificId},
                       {"order_id", p.orderId},
                       {"token", HashForLog(p.purchaseToken)},
                       {"time_ms", ToMs(p.purchaseTime)}};
}

// The app has applied the purchase: it leaves the unconfirmed list; a
// durable one is owned from now on.
void Confirm(const PurchaseData& purchase) {
    auto& store = S().store;
    auto it = std::find_if(store.unconfirmed.begin(), store.unconfirmed.end(),
                           [&](const PurchaseData& p) { return p.orderId == purchase.orderId; });
    // Nothing is left to confirm when the order was confirmed before, or when an owned purchase
    // was merely handed over again.
    if (it == store.unconfirmed.end()) return;
    const PurchaseData confirmed = *it;
    store.unconfirmed.erase(it);
    const Product* product = ByStoreId(confirmed.storeSpecificId);
    // A product the catalog does not declare has no known type, so its purchase leaves the list
    // without becoming owned. The Owns test keeps a second order of the same item from adding
    // another entry.
    if (product && IsDurable(product->definition.type) && !Owns(confirmed.storeSpecificId))
        store.owned.push_back(confirmed);
    SaveState();
    Record(PurchaseRecord("confirmed", confirmed));
}

// Hands one purchase to the listener and acts on its answer.
void Deliver(const PurchaseData& purchase) {
    // Without a listener, or before the start has finished, nothing happens; the purchase stays in
    // the store file and DeliverKept offers it after a later start.
    auto listener = S().listener.lock();
    if (!listener || !S().initialized) return;
    const Product* listed = ByStoreId(purchase.storeSpecificId);
    // The listener gets a copy with the purchase attached, so the shared product list stays free
    // of it. The copy lives until this function returns. An undeclared purchase reaches the
    // listener as a null product.
    std::optional<Product> product;
    if (listed) {
        product = *listed;
        product->purchase = purchase;
    }
    const PurchaseProcessingResult answer = listener->ProcessPurchase(product ? &*product : nullptr);
    auto record = PurchaseRecord("process_purchase", purchase);
    record["result"] = answer == PurchaseProcessingResult::Complete ? "complete" : "pending";
    Record(std::move(record));
    // A pending answer leaves the purchase unconfirmed until ConfirmPendingPurchase, or a new
    // delivery answered with Complete, ends it.
    if (answer == PurchaseProcessingResult::Complete) Confirm(purchase);
}

// What the store hands over again after a start or a restore.
void DeliverKept() {
    // The loops walk a copy, since Deliver can reach Confirm, which erases from unconfirmed and
    // may append to owned.
    const StoreState kept = S().store;
    for (const auto& p : kept.owned) Deliver(p);
    for (const auto& p : kept.unconfirmed) Deliver(p);
}

// Logs the failure at once and tells the listener on a later frame. The product is looked up by id
// at that time, because the list may have changed since; the listener gets null for an unknown id.
void Fail(const std::string& productId, PurchaseFailureReason reason, std::string message) {
    Record({{"op", "purchase_failed"}, {"product", productId}, {"reason", EnumNameString(reason)}});
    Later([productId, reason, message = std::move(message)] {
        auto listener = S().listener.lock();
        if (!listener) return;
        const Product* product = ById(productId);
        listener->OnPurchaseFailed(product, {productId, reason, message});
    });
}

// ---- The confirmation window

void Answer(const std::string& productId, bool buy);

// Ties the window's two buttons to the purchase it was opened for. It keeps the generation of that
// time, so a tap that arrives after a Restart is ignored.
class ConfirmWindow : public Component {
public:
    void Bind(std::uint64_t generation, std::string productId) {
        _generation = generation;
        _productId = std::move(productId);
        // Buttons are found by object name, so these names must agree with the ones given in
        // OpenWindow.
        Hook("Buy", true);
        Hook("Cancel", false);
    }

private:
    void Hook(const char* name, bool buy) {
        Object* button = GetObject().Find(name);
        auto* b = button ? button->GetComponent<Button>() : nullptr;
        if (!b) return;
        _connections += b->onClick().Connect([this, buy] {
            if (Current(_generation)) Answer(_productId, buy);
        });
    }

    std::uint64_t _generation = 0;
    std::string _productId;
    ConnectionSet _connections;
};

RectTransform* Box(const char* name, RectTransform* parent, Vec2 position, Vec2 size) {
    RectTransform* rt = UIFactory::CreateObject(name, parent);
    rt->SetAnchoredPosition(position);
    rt->SetSizeDelta(size);
    return rt;
}

void Label(const char* name, RectTransform* parent, Vec2 position, Vec2 size, const std::string& text,
           float fontSize) {
    auto* t = Box(name, parent, position, size)->GetObject().AddComponent<Text>();
    t->SetText(text);
    t->SetFont("Medium SDF");
    t->SetFontSize(fontSize);
    t->SetColor(Color::White());
    t->SetAlignment(TextAnchor::MiddleCenter);
    t->SetWrapping(true);
    // The text takes no raycasts, so a tap on the label reaches the button below it.
    t->SetRaycastTarget(false);
}

void ButtonWith(const char* name, const char* label, const char* sprite, RectTransform* parent, Vec2 position) {
    RectTransform* rt = Box(name, parent, position, {420, 150});
    rt->GetObject().AddComponent<Image>()->SetSprite(sprite);
    rt->GetObject().AddComponent<Button>();
    Label("Label", rt, {0, 4}, {400, 140}, label, 60);
}

void OpenWindow(const Product& product) {
    auto& s = S();
    Canvas* canvas = UIFactory::CreateRootCanvas(kConfirmWindowName, kConfirmSortingOrder);
    // Keeps the window across scene loads, because confirming stays set until the window is
    // closed.
    canvas->GetObject().DontDestroyOnLoad();
    RectTransform* root = canvas->rectTransform();
    // Dims and takes every tap below the window.
    UIFactory::CreateStretched("Shade", root)->GetObject().AddComponent<Image>()->SetColor({0, 0, 0, 0.6f});
    RectTransform* card = Box("Card", root, {0, 0}, {900, 760});
    card->GetObject().AddComponent<Image>()->SetColor({0.13f, 0.16f, 0.22f, 1.0f});
    const std::string title =
        product.metadata.localizedTitle.empty() ? product.definition.id : product.metadata.localizedTitle;
    Label("Title", root, {0, 280}, {860, 110}, "Confirm purchase", 72);
    Label("Product", root, {0, 150}, {860, 100}, title, 56);
    Label("Price", root, {0, 40}, {860, 100}, product.metadata.localizedPriceString, 56);
    ButtonWith("Buy", "Buy", "Buttons/Green", root, {0, -130});
    ButtonWith("Cancel", "Cancel", "Buttons/Orange", root, {0, -290});
    canvas->GetObject().AddComponent<ConfirmWindow>()->Bind(s.generation, product.definition.id);
    s.window = canvas;
    // While this is set, InitiatePurchase refuses an available product with
    // ExistingPurchasePending; CloseWindow clears it.
    s.confirming = product.definition.id;
}

void CloseWindow() {
    auto& s = S();
    if (Canvas* canvas = s.window.Get()) Object::Destroy(&canvas->GetObject());
    s.window.Reset();
    s.confirming.reset();
}

void Answer(const std::string& productId, bool buy) {
    CloseWindow();
    const Product* product = ById(productId);
    // A product that is no longer listed counts as a cancel, because there is no store id to pay
    // for.
    if (!buy || !product) {
        Record({{"op", "confirm_window"}, {"product", productId}, {"answer", "cancel"}});
        Fail(productId, PurchaseFailureReason::UserCancelled, "the player cancelled the purchase");
        return;
    }
    Record({{"op", "confirm_window"}, {"product", productId}, {"answer", "buy"}});
    PurchaseData paid = NewPurchase(product->definition.storeSpecificId);
    LoadState();
    // Saved before the delivery is scheduled, so a run that ends in between does not lose the paid
    // purchase: the next start hands it over again.
    S().store.unconfirmed.push_back(paid);
    SaveState();
    Record(PurchaseRecord("paid", paid));
    Later([paid] { Deliver(paid); });
}

}  // namespace

// ---- The store file's form

std::optional<StoreState> ParseStoreState(std::string_view text) {
    // With exceptions off, broken text gives a discarded value, which is refused below together
    // with text that is no object.
    const Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    const auto version = j.find("version");
    // Another version refuses the whole text, and LoadState then moves the file aside.
    if (version == j.end() || !version->is_number_integer() || version->get<std::int64_t>() != kStateVersion)
        return std::nullopt;
    StoreState state;
    state.owned = PurchasesFrom(j, "owned");
    state.unconfirmed = PurchasesFrom(j, "unconfirmed");
    return state;
}

std::string SerializeStoreState(const StoreState& state) {
    OrderedJson j{{"version", kStateVersion}, {"owned", OrderedJson::array()}, {"unconfirmed", OrderedJson::array()}};
    for (const auto& p : state.owned) j["owned"].push_back(PurchaseJson(p));
    for (const auto& p : state.unconfirmed) j["unconfirmed"].push_back(PurchaseJson(p));
    // Invalid UTF-8 in an id is replaced instead of making dump throw.
    return j.dump(2, ' ', false, OrderedJson::error_handler_t::replace) + "\n";
}

// ---- Controller and extensions

const std::vector<Product>& StoreController::Products() const {
    // The function returns a reference, so an outdated controller needs an empty list that
    // outlives the call.
    static const std::vector<Product> none;
    return Current(_generation) ? S().products : none;
}

const Product* StoreController::WithId(const std::string& productId) const {
    return Current(_generation) ? ById(productId) : nullptr;
}

// Goes through the reasons to refuse in a fixed order and opens the window when none applies. A
// scripted failure is used up only when the product is available and no window is open, so the
// earlier refusals do not consume the script. A refusal after the generation check reaches the
// listener through Fail; the payment itself happens in Answer.
void StoreController::InitiatePurchase(const std::string& productId) {
    if (!Current(_generation)) return;
    auto& s = S();
    Record({{"op", "purchase"}, {"product", productId}});
    const Product* product = ById(productId);
    if (!product || !product->availableToPurchase) {
        Fail(productId, PurchaseFailureReason::ProductUnavailable, "the product is not available for purchase");
        return;
    }
    if (s.confirming) {
        Fail(productId, PurchaseFailureReason::ExistingPurchasePending, "another purchase waits for its answer");
        return;
    }
    if (!s.purchaseFailures.empty()) {
        const auto reason = s.purchaseFailures.front();
        s.purchaseFailures.pop_front();
        Fail(productId, reason, "scripted failure");
        return;
    }
    if (!Online()) {
        Fail(productId, PurchaseFailureReason::PurchasingUnavailable, "the store cannot be reached");
        return;
    }
    if (IsDurable(product->definition.type) && Owns(product->definition.storeSpecificId)) {
        Fail(productId, PurchaseFailureReason::DuplicateTransaction, "the item is owned already");
        return;
    }
    OpenWindow(*product);
}

void StoreController::ConfirmPendingPurchase(const Product& product) {
    // The product has to be one received in ProcessPurchase, or a copy of it, since the entries of
    // Products() carry no purchase.
    if (!Current(_generation) || !product.purchase) return;
    Record(PurchaseRecord("confirm_pending", *product.purchase));
    Confirm(*product.purchase);
}

void StoreController::FetchAdditionalProducts(const std::vector<CatalogEntry>& entries,
                                              std::function<void()> onSuccess,
                                              std::function<void(InitializationFailureReason, std::string)> onFailure) {
    if (!Current(_generation)) return;
    auto& s = S();
    OrderedJson ids = OrderedJson::array();
    for (const auto& e : entries) ids.push_back(e.id);
    Record({{"op", "fetch_products"}, {"products", ids}});
    // The outcome is settled at the call, while the products are added on the later frame just
    // before onSuccess, so the caller finds them in Products(). A scripted failure goes before the
    // connection test.
    std::optional<InitializationFailureReason> failure;
    if (!s.fetchFailures.empty()) {
        failure = s.fetchFailures.front();
        s.fetchFailures.pop_front();
    } else if (!Online()) {
        failure = InitializationFailureReason::PurchasingUnavailable;
    }
    Later([entries, failure, onSuccess = std::move(onSuccess), onFailure = std::move(onFailure)] {
        if (failure) {
            if (onFailure) onFailure(*failure, "the products could not be fetched");
            return;
        }
        AddProducts(entries);
        if (onSuccess) onSuccess();
    });
}

void StoreExtensions::RestoreTransactions(std::function<void(bool, std::string)> onDone) {
    if (!Current(_generation)) return;
    Record({{"op", "restore"}});
    // Connectivity is read at the call. onDone follows the deliveries, so by then the listener has
    // been offered the kept purchases.
    const bool online = Online();
    Later([online, onDone = std::move(onDone)] {
        if (online) DeliverKept();
        if (onDone) onDone(online, online ? "" : "the store cannot be reached");
    });
}

// ---- Start

void Purchasing::Initialize(std::weak_ptr<IStoreListener> listener, std::vector<CatalogEntry> catalog) {
    auto& s = S();
    ++s.initializeCount;
    s.listener = std::move(listener);
    s.catalog = std::move(catalog);
    OrderedJson ids = OrderedJson::array();
    for (const auto& e : s.catalog) ids.push_back(OrderedJson{{"id", e.id}, {"store_id", StoreIdOf(e)}});
    Record({{"op", "initialize"}, {"products", ids}});

    // Reasons are tried in this order: script, connection and service, empty catalog. With an
    // empty catalog and no connection the answer is therefore PurchasingUnavailable.
    std::optional<InitializationFailureReason> failure;
    if (!s.initFailures.empty()) {
        failure = s.initFailures.front();
        s.initFailures.pop_front();
    } else if (!Online() || !ServiceAvailable()) {
        failure = InitializationFailureReason::PurchasingUnavailable;
    } else if (s.catalog.empty()) {
        failure = InitializationFailureReason::NoProductsAvailable;
    }
    if (failure) {
        Record({{"op", "initialize_failed"}, {"reason", EnumNameString(*failure)}});
        Later([reason = *failure] {
            if (auto l = S().listener.lock()) l->OnInitializeFailed(reason, "the store could not be started");
        });
        return;
    }
    // Runs one frame after Initialize and schedules DeliverKept for the frame after that: a start
    // in frame 10 gives OnInitialized in 11 and the kept purchases in 12.
    Later([] {
        auto& st = S();
        st.products.clear();
        AddProducts(st.catalog);
        LoadState();
        st.initialized = true;
        Record({{"op", "initialized"}});
        if (auto l = st.listener.lock()) {
            const auto generation = st.generation;
            l->OnInitialized(std::shared_ptr<StoreController>(new StoreController(generation)),
                             std::shared_ptr<StoreExtensions>(new StoreExtensions(generation)));
        }
        // The purchases the store still holds come after the start.
        Later(DeliverKept);
    });
}

void Purchasing::ScriptInitializationFailures(std::vector<InitializationFailureReason> reasons) {
    // assign replaces what is left of an earlier script instead of adding to it.
    S().initFailures.assign(reasons.begin(), reasons.end());
}
void Purchasing::ScriptPurchaseFailures(std::vector<PurchaseFailureReason> reasons) {
    S().purchaseFailures.assign(reasons.begin(), reasons.end());
}
void Purchasing::ScriptFetchFailures(std::vector<InitializationFailureReason> reasons) {
    S().fetchFailures.assign(reasons.begin(), reasons.end());
}

// Saves a paid purchase with no window and no catalog check. With a store id that no product
// carries, the listener receives null in ProcessPurchase.
void Purchasing::DeliverUndeclaredPurchase(const std::string& storeSpecificId) {
    LoadState();
    PurchaseData paid = NewPurchase(storeSpecificId);
    S().store.unconfirmed.push_back(paid);
    SaveState();
    Record(PurchaseRecord("paid", paid));
    Later([paid] { Deliver(paid); });
}

bool Purchasing::IsConfirmationOpen() { return S().confirming.has_value(); }

StoreState Purchasing::CurrentState() {
    // Loads first, so the answer includes purchases from earlier runs even before Initialize.
    LoadState();
    return S().store;
}

std::string Purchasing::StatePath() { return AppFolders::PersistentDataPath() + "/store/store.json"; }

int Purchasing::InitializeCount() { return S().initializeCount; }

void Restart() {
    CloseWindow();
    auto& s = S();
    const auto generation = s.generation + 1;
    s = State{};
    // Raised by one and put back after the reset, so controllers, windows and scheduled actions of
    // the old run no longer match. The store file stays and is read again at the next LoadState.
    s.generation = generation;
}

}  // namespace engine::sdk::store
