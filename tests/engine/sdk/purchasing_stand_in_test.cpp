// The purchasing service's stand-in: its start, the confirmation window, the
// store's side kept on disk and handed over again, scripted failures, its
// log with hashed tokens, and the online-services start before it.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/widgets/Button.h"
#include "engine/core/Object.h"
#include "engine/core/ScenePath.h"
#include "engine/io/Resources.h"
#include "engine/native/fake/FakeConnectivity.h"
#include "engine/sdk/OnlineServices.h"
#include "engine/sdk/PurchasingStandIn.h"
#include "engine/sdk/StandInLog.h"
#include "support/LogCapture.h"
#include "support/TestEnv.h"

namespace st = engine::sdk::store;
using engine::sdk::StandInLog;

namespace {

// The ids on the store's side. Buys and the listener's records use the catalogue ids "coins" and
// "no_ads", while purchases and the kept state carry these.
const std::string kCoins = "com.example.coins";
const std::string kNoAds = "com.example.no_ads";

// A listener that records what the store tells it and answers as told.
struct Listener : st::IStoreListener {
    // Set by OnInitialized alone, so it stays null after a failed start.
    std::shared_ptr<st::StoreController> controller;
    std::shared_ptr<st::StoreExtensions> extensions;
    std::vector<std::string> heard;
    // Copies, so a test can still read a purchase, or confirm it, after the store has changed its
    // own list.
    std::vector<st::Product> delivered;
    // Read anew at each purchase, so a test can change it between two buys. Complete confirms the
    // purchase at once; Pending leaves it among the unconfirmed ones.
    st::PurchaseProcessingResult answer = st::PurchaseProcessingResult::Complete;

    void OnInitialized(std::shared_ptr<st::StoreController> c, std::shared_ptr<st::StoreExtensions> e) override {
        controller = std::move(c);
        extensions = std::move(e);
        heard.push_back("initialized");
    }
    void OnInitializeFailed(st::InitializationFailureReason reason, const std::string&) override {
        heard.push_back("init failed " + engine::EnumNameString(reason));
    }
    // The product is null when the purchase belongs to nothing the catalogue declares. That is
    // recorded as "process none", and nothing is added to the delivered ones.
    st::PurchaseProcessingResult ProcessPurchase(const st::Product* product) override {
        heard.push_back("process " + (product ? product->definition.id : std::string("none")));
        if (product) delivered.push_back(*product);
        return answer;
    }
    // A null product here means the app asked for an id the store does not have, recorded for
    // example as "failed none ProductUnavailable".
    void OnPurchaseFailed(const st::Product* product, const st::PurchaseFailureDescription& failure) override {
        heard.push_back("failed " + (product ? product->definition.id : std::string("none")) + " " +
                        engine::EnumNameString(failure.reason));
    }
};

std::vector<st::CatalogEntry> Catalog() {
    // The order matters to the tests that look at Products() by index: "coins" is at 0. "unlisted"
    // is declared here but has no entry in the listing that SetUp writes.
    return {{"coins", st::ProductType::Consumable, {{"GooglePlay", kCoins}, {"AppleAppStore", kCoins}}},
            {"no_ads", st::ProductType::NonConsumable, {{"GooglePlay", kNoAds}}},
            {"unlisted", st::ProductType::Consumable, {{"GooglePlay", "com.example.unlisted"}}}};
}

// Gives each test a started store whose listener has heard its start. Tests steer it through the
// connectivity, the resource overrides, the scripted failures and the listener's answer, and read
// the result from what the listener heard and from the store's current state.
class PurchasingStandIn : public ::testing::Test {
protected:
    void SetUp() override {
        // Connectivity and listing come before Start, because a start while offline fails and the
        // products take their texts from the listing. "com.example.off" is listed but not in the
        // catalogue; a later test points "coins" at it.
        engine::native::SetConnectivity(net);
        engine::Resources::SetOverrides(engine::Json::parse(R"({"StoreListing": {"products": {
            "com.example.coins": {"price": "1.99", "value": 1.99, "currency": "USD", "title": "Coins"},
            "com.example.no_ads": {"price": "€4,99", "value": 4.99, "currency": "EUR", "title": "No ads"},
            "com.example.off": {"price": "1.00", "available": false}}}})"));
        Start();
    }
    // A new process on the same data folder: the store file stays.
    void Start() {
        // A new listener for each start, so its records cover this run only and its answer is back
        // to Complete, whatever the test had set before.
        listener = std::make_shared<Listener>();
        st::Purchasing::Initialize(listener, Catalog());
        // The start answers on a later frame, and kept purchases are handed over after that. Both
        // have been heard when this returns.
        lmtest::RunFrames(2);
    }
    void Restart() {
        // Ends the running store before Start makes the next one. A test that still needs the old
        // listener's records has to hold its own pointer, since Start replaces the member.
        st::Restart();
        Start();
    }
    static void Press(const std::string& path) {
        engine::Object* o = engine::ScenePath::Find(path);
        // An ASSERT leaves only this helper, so the calling test goes on after a missing object is
        // reported. It also keeps the null pointer from being used below.
        ASSERT_NE(o, nullptr) << path;
        o->GetComponent<engine::Button>()->Press();
    }
    // Buys through the window, pressing Buy or Cancel.
    void Buy(const std::string& id, const char* button) {
        listener->controller->InitiatePurchase(id);
        // The window has to be there before its button can be found by path.
        lmtest::RunFrames(1);
        Press(std::string("StoreConfirm/") + button);
        // The listener is told on a frame after the press, so what it heard and the store's state
        // are settled when Buy returns.
        lmtest::RunFrames(2);
    }
    static std::vector<std::string> Ops() {
        std::vector<std::string> ops;
        for (const auto& r : StandInLog::Read(st::kLogFile)) ops.push_back(r.value("op", "?"));
        return ops;
    }

    // Shared with the engine, so a test can go offline while the store is already running.
    std::shared_ptr<engine::native::FakeConnectivity> net = std::make_shared<engine::native::FakeConnectivity>();
    std::shared_ptr<Listener> listener;
};

TEST_F(PurchasingStandIn, StartListsEveryDeclaredProductWithTheListingsTexts) {
    ASSERT_EQ(listener->heard, std::vector<std::string>{"initialized"});
    const auto& products = listener->controller->Products();
    // The count follows the catalogue, not the listing: "unlisted" is in although the listing
    // lacks it, and "com.example.off" is out although the listing has it.
    ASSERT_EQ(products.size(), 3u);
    const st::Product* coins = listener->controller->WithId("coins");
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->definition.storeSpecificId, kCoins);
    EXPECT_EQ(coins->metadata.localizedPriceString, "1.99");
    EXPECT_DOUBLE_EQ(coins->metadata.localizedPrice, 1.99);
    EXPECT_EQ(coins->metadata.localizedTitle, "Coins");
    EXPECT_EQ(listener->controller->WithId("no_ads")->metadata.isoCurrencyCode, "EUR");
    EXPECT_EQ(listener->controller->WithId("unlisted")->metadata.localizedPriceString, "") << "not in the listing";
    // An id outside the catalogue gives null, whereas a declared product without a listing entry
    // is still found, with empty texts.
    EXPECT_EQ(listener->controller->WithId("nothing"), nullptr);
}

TEST_F(PurchasingStandIn, StartFailuresAnswerOnTheNextFrameWithTheirReason) {
    struct Case {
        const char* name;
        // Empty for the cases that must fail for a reason of their own, so that no script hides
        // it.
        std::vector<st::InitializationFailureReason> scripted;
        bool online;
        bool available;
        std::vector<st::CatalogEntry> catalog;
        std::string heard;
    };
    const std::vector<Case> cases = {
        {"scripted", {st::InitializationFailureReason::AppNotKnown}, true, true, Catalog(), "init failed AppNotKnown"},
        {"offline", {}, false, true, Catalog(), "init failed PurchasingUnavailable"},
        {"empty catalogue", {}, true, true, {}, "init failed NoProductsAvailable"},
        {"service unavailable", {}, true, false, Catalog(), "init failed PurchasingUnavailable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp and the case before have already called Initialize, so their store has to go
        // before another start is tried.
        st::Restart();
        net->SetOnline(c.online);
        st::Purchasing::ScriptInitializationFailures(c.scripted);
        // Either text replaces the fixture's listing. Only the last case marks the whole service
        // as unavailable; the others get no listing at all and still fail for the reason they
        // name.
        engine::Resources::SetOverrides(engine::Json::parse(c.available ? "{}" : R"({"StoreListing": {"available": false}})"));
        auto l = std::make_shared<Listener>();
        st::Purchasing::Initialize(l, c.catalog);
        EXPECT_TRUE(l->heard.empty()) << "never inside the call";
        lmtest::RunFrames(1);
        EXPECT_EQ(l->heard, std::vector<std::string>{c.heard});
        // A failed start hands out no controller.
        EXPECT_EQ(l->controller, nullptr);
    }
}

TEST_F(PurchasingStandIn, BuyPaysThroughTheWindowAndCompleteConfirms) {
    listener->controller->InitiatePurchase("coins");
    lmtest::RunFrames(1);
    // Nothing is paid while the window is open; the Buy button below decides.
    ASSERT_TRUE(st::Purchasing::IsConfirmationOpen());
    engine::Object* price = engine::ScenePath::Find("StoreConfirm/Price");
    ASSERT_NE(price, nullptr);
    Press("StoreConfirm/Buy");
    // The window closes within the press itself, with no frame in between.
    EXPECT_FALSE(st::Purchasing::IsConfirmationOpen());
    // Paid: kept as unconfirmed until the app answers on the next frame.
    ASSERT_EQ(st::Purchasing::CurrentState().unconfirmed.size(), 1u);
    lmtest::RunFrames(1);
    // One frame after the press the listener has the purchase, and its default answer Complete
    // takes it off the unconfirmed list again.
    ASSERT_EQ(listener->delivered.size(), 1u);
    const st::Product& bought = listener->delivered[0];
    ASSERT_TRUE(bought.purchase.has_value());
    EXPECT_EQ(bought.purchase->storeSpecificId, kCoins);
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // order id begins with "GPA.".
    EXPECT_EQ(bought.purchase->orderId.rfind("GPA.", 0), 0u);
    EXPECT_EQ(bought.purchase->purchaseToken.size(), 48u);
    EXPECT_TRUE(st::Purchasing::CurrentState().unconfirmed.empty()) << "complete confirms";
    EXPECT_TRUE(st::Purchasing::CurrentState().owned.empty()) << "a consumable is not owned";

    // The log holds the token's hash only.
    const std::string log = lmtest::ReadFile(StandInLog::PathOf(st::kLogFile));
    // Searches the raw text of the file, so the token would be found in any field of any record,
    // not only where the hash is kept.
    EXPECT_EQ(log.find(bought.purchase->purchaseToken), std::string::npos);
    EXPECT_NE(log.find(engine::sdk::HashForLog(bought.purchase->purchaseToken)), std::string::npos);
}

TEST_F(PurchasingStandIn, CancelAndRefusedBuysFailWithTheirReasons) {
    Buy("coins", "Cancel");
    // Looks at the last entry, since "initialized" from SetUp is still the first.
    EXPECT_EQ(listener->heard.back(), "failed coins UserCancelled");

    struct Case {
        const char* name;
        std::string product;
        std::vector<st::PurchaseFailureReason> scripted;
        bool online;
        std::string heard;
    };
    // "nothing" is not in the catalogue, so the listener gets no product and writes "none". The
    // other two name a declared product and get it back with the failure.
    const std::vector<Case> cases = {
        {"not listed", "nothing", {}, true, "failed none ProductUnavailable"},
        {"scripted", "coins", {st::PurchaseFailureReason::PaymentDeclined}, true, "failed coins PaymentDeclined"},
        {"offline", "coins", {}, false, "failed coins PurchasingUnavailable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        net->SetOnline(c.online);
        st::Purchasing::ScriptPurchaseFailures(c.scripted);
        listener->heard.clear();
        listener->controller->InitiatePurchase(c.product);
        // A refusal also waits for the next frame, so the app is not called back from inside its
        // own call.
        EXPECT_TRUE(listener->heard.empty());
        // These buys are refused before there is anything to confirm, so no window opens.
        EXPECT_FALSE(st::Purchasing::IsConfirmationOpen());
        lmtest::RunFrames(1);
        EXPECT_EQ(listener->heard, std::vector<std::string>{c.heard});
    }
    // The last case left the device offline, and the buy below has to get as far as its window.
    net->SetOnline(true);

    // While a window waits, a second buy is refused.
    listener->heard.clear();
    listener->controller->InitiatePurchase("coins");
    // Both calls come before a frame runs, so the first buy counts as waiting from its call on,
    // not from when its window is seen. Only the second one fails; the first keeps its window.
    listener->controller->InitiatePurchase("no_ads");
    lmtest::RunFrames(1);
    EXPECT_EQ(listener->heard, std::vector<std::string>{"failed no_ads ExistingPurchasePending"});
    Press("StoreConfirm/Cancel");
    EXPECT_EQ(engine::ScenePath::Find("StoreConfirm/Buy"), nullptr) << "the window goes with its answer";
    lmtest::RunFrames(2);
    EXPECT_EQ(listener->heard.back(), "failed coins UserCancelled");
    // Cancelling leaves nothing behind for a later start to hand over.
    EXPECT_TRUE(st::Purchasing::CurrentState().unconfirmed.empty());
}

TEST_F(PurchasingStandIn, TheStoreKeepsItsSideAcrossRestartsAndHandsItOverAgain) {
    // The listener still answers Complete here, and a completed non-consumable moves to the owned
    // ones.
    Buy("no_ads", "Buy");
    // Set between the two buys, so that only the coins stay unconfirmed.
    listener->answer = st::PurchaseProcessingResult::Pending;
    Buy("coins", "Buy");
    // A copy, to compare with what the next run hands over.
    const st::StoreState kept = st::Purchasing::CurrentState();
    ASSERT_EQ(kept.owned.size(), 1u);
    ASSERT_EQ(kept.unconfirmed.size(), 1u);
    EXPECT_EQ(kept.owned[0].storeSpecificId, kNoAds);
    EXPECT_EQ(kept.unconfirmed[0].storeSpecificId, kCoins);
    struct stat info{};
    ASSERT_EQ(::stat(st::Purchasing::StatePath().c_str(), &info), 0);
    // The mask drops the file-type bits and leaves the permissions. The file holds purchase
    // tokens, so only its owner may read and write it.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // An owned non-consumable cannot be bought again.
    listener->controller->InitiatePurchase("no_ads");
    lmtest::RunFrames(1);
    EXPECT_EQ(listener->heard.back(), "failed no_ads DuplicateTransaction");

    Restart();
    // Owned products are handed over before unconfirmed purchases, and both come after the start
    // has been answered.
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"initialized", "process no_ads", "process coins"}));
    ASSERT_EQ(listener->delivered.size(), 2u);
    // Compares the whole purchase, so one made up anew for the same product would not pass.
    EXPECT_EQ(*listener->delivered[0].purchase, kept.owned[0]);
    EXPECT_EQ(*listener->delivered[1].purchase, kept.unconfirmed[0]) << "the same order id, token and date";
    EXPECT_TRUE(st::Purchasing::CurrentState().unconfirmed.empty()) << "answered complete this time";
    // Handing over an owned product again does not add a second entry.
    EXPECT_EQ(st::Purchasing::CurrentState().owned.size(), 1u);

    // A pending purchase can be confirmed later.
    listener->answer = st::PurchaseProcessingResult::Pending;
    Buy("coins", "Buy");
    ASSERT_EQ(st::Purchasing::CurrentState().unconfirmed.size(), 1u);
    // Passes the listener's copy, so the confirmation works from the purchase in it and not from a
    // pointer into the store's list.
    listener->controller->ConfirmPendingPurchase(listener->delivered.back());
    EXPECT_TRUE(st::Purchasing::CurrentState().unconfirmed.empty());

    // A restore hands over the owned ones and ends well; offline it ends badly.
    std::vector<bool> ended;
    listener->heard.clear();
    listener->extensions->RestoreTransactions([&](bool ok, const std::string&) { ended.push_back(ok); });
    lmtest::RunFrames(1);
    // The coins are missing because they were confirmed above, and a confirmed consumable is kept
    // nowhere.
    EXPECT_EQ(listener->heard, std::vector<std::string>{"process no_ads"});
    net->SetOnline(false);
    listener->extensions->RestoreTransactions([&](bool ok, const std::string&) { ended.push_back(ok); });
    lmtest::RunFrames(1);
    // Two entries, so each of the two calls ended exactly once.
    EXPECT_EQ(ended, (std::vector<bool>{true, false}));
}

TEST_F(PurchasingStandIn, APurchaseOfAnUndeclaredProductComesWithoutOneAndStaysWhenPending) {
    listener->answer = st::PurchaseProcessingResult::Pending;
    // Stands for a purchase whose product has left the catalogue: no entry in Catalog() has this
    // store id.
    st::Purchasing::DeliverUndeclaredPurchase("com.example.gone");
    lmtest::RunFrames(1);
    EXPECT_EQ(listener->heard.back(), "process none");
    // The app answered Pending, so the purchase is kept even though no product goes with it.
    ASSERT_EQ(st::Purchasing::CurrentState().unconfirmed.size(), 1u);
    Restart();
    EXPECT_EQ(listener->heard.back(), "process none") << "delivered again at the next start";
}

TEST_F(PurchasingStandIn, FetchingMoreProductsAddsOrReplacesThem) {
    bool fetched = false;
    std::vector<std::string> failures;
    auto onFail = [&](st::InitializationFailureReason r, std::string) { failures.push_back(engine::EnumNameString(r)); };
    // "coins" is already known and is replaced at its place; "extra" is new and goes in as a
    // further one, so three products become four.
    listener->controller->FetchAdditionalProducts(
        {{"coins", st::ProductType::Consumable, {{"GooglePlay", "com.example.off"}}},
         {"extra", st::ProductType::Consumable, {}}},
        [&] { fetched = true; }, onFail);
    EXPECT_FALSE(fetched);
    lmtest::RunFrames(1);
    EXPECT_TRUE(fetched);
    ASSERT_EQ(listener->controller->Products().size(), 4u);
    EXPECT_EQ(listener->controller->Products()[0].definition.storeSpecificId, "com.example.off") << "in place";
    EXPECT_FALSE(listener->controller->WithId("coins")->availableToPurchase);
    EXPECT_EQ(listener->controller->WithId("extra")->definition.storeSpecificId, "extra") << "no store id: its own";

    st::Purchasing::ScriptFetchFailures({st::InitializationFailureReason::NoProductsAvailable});
    // The success callback would set fetched back to false, so fetched staying true shows that
    // only the failure callback ran.
    listener->controller->FetchAdditionalProducts({}, [&] { fetched = false; }, onFail);
    lmtest::RunFrames(1);
    EXPECT_TRUE(fetched);
    EXPECT_EQ(failures, std::vector<std::string>{"NoProductsAvailable"});

    // An unavailable product is refused without a window.
    listener->controller->InitiatePurchase("coins");
    lmtest::RunFrames(1);
    EXPECT_EQ(listener->heard.back(), "failed coins ProductUnavailable");
}

TEST_F(PurchasingStandIn, AnswersOfAStoreFromBeforeARestartAreDropped) {
    auto old = listener;
    listener->controller->InitiatePurchase("coins");
    // The buy is still waiting in its window here. This is the store's own restart, not the
    // fixture's, so no new store starts that could be mistaken for the old one.
    st::Restart();
    EXPECT_FALSE(st::Purchasing::IsConfirmationOpen()) << "the window goes with the store";
    // Gives a late answer of the old store time to arrive; the listener must have heard nothing
    // after its start.
    lmtest::RunFrames(2);
    EXPECT_EQ(old->heard, std::vector<std::string>{"initialized"});
    EXPECT_TRUE(old->controller->Products().empty());
    // The app may still hold the old controller. Its calls are harmless: the product list is empty
    // and a buy opens no window.
    old->controller->InitiatePurchase("coins");
    lmtest::RunFrames(1);
    EXPECT_FALSE(st::Purchasing::IsConfirmationOpen());
}

TEST_F(PurchasingStandIn, ADamagedStoreFileIsSetAsideAndTheStoreStartsEmpty) {
    Buy("no_ads", "Buy");
    // The array is opened but not closed, as in a file cut off while being written, so it does not
    // parse.
    lmtest::WriteFile(st::Purchasing::StatePath(), "{\"version\": 1, \"owned\": [");
    // Has to be in place before the restart, because the file is read, and the message logged,
    // during the start.
    lmtest::LogCapture log;
    Restart();
    // The owned "no_ads" is not handed over, as the new store knows nothing of the damaged file's
    // content.
    EXPECT_EQ(listener->heard, std::vector<std::string>{"initialized"});
    EXPECT_EQ(log.Count({"[Store]", "cannot be read"}), 1);
    int aside = 0;
    // The file is renamed within its own folder. Its name begins with "store.json.bad-" and ends
    // in a part this test does not fix.
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(st::Purchasing::StatePath()).parent_path()))
        aside += e.path().filename().string().rfind("store.json.bad-", 0) == 0 ? 1 : 0;
    EXPECT_EQ(aside, 1);
}

TEST(StoreFile, ReadsItsOwnFormAndSkipsWhatIsNotAPurchase) {
    st::StoreState state;
    // The two lists get different values throughout, so a mix-up of lists or fields would show in
    // the round trip.
    state.owned.push_back({"a", "GPA.1", "t1", engine::Clock::TimePoint(std::chrono::milliseconds(5))});
    state.unconfirmed.push_back({"b", "GPA.2", "t2", engine::Clock::TimePoint(std::chrono::milliseconds(7))});
    EXPECT_EQ(st::ParseStoreState(st::SerializeStoreState(state)), state);

    struct Case {
        const char* text;
        std::optional<std::size_t> owned;  // nullopt: not a store file
    };
    // Faults count at two levels. A wrong top level, such as a missing or non-integer version,
    // refuses the whole text; a wrong list or entry is only skipped. For the time limits, a signed
    // 64-bit count of nanoseconds ends at 9223372036854.775807 ms, so 9223372036854 is kept and
    // 9223372036855 is not. The last value is 2^64 - 1, which would turn into the valid time -1 if
    // it were simply cast to a signed number.
    const std::vector<Case> cases = {
        {"", std::nullopt},
        {"[]", std::nullopt},
        {R"({"owned": []})", std::nullopt},
        {R"({"version": 2, "owned": []})", std::nullopt},
        {R"({"version": "1"})", std::nullopt},
        {R"({"version": 1})", 0},
        {R"({"version": 1, "owned": {}})", 0},
        {R"({"version": 1, "owned": [1, "x", {}, {"product": "a", "order_id": "o", "token": "t"}]})", 0},
        {R"({"version": 1, "owned": [{"product": "", "order_id": "o", "token": "t", "time_ms": 1}]})", 0},
        {R"({"version": 1, "owned": [{"product": "a", "order_id": "o", "token": "t", "time_ms": 1.5}]})", 0},
        {R"({"version": 1, "owned": [{"product": "a", "order_id": "o", "token": "t", "time_ms": 1}]})", 1},
        {R"({"version": 1, "owned": [{"product": "a", "order_id": "o", "token": "t", "time_ms": -1}]})", 1},
        // The clock holds about 292 years either side of 1970.
        {R"({"version": 1, "owned": [{"product": "a", "order_id": "o", "token": "t", "time_ms": 9223372036854}]})", 1},
        {R"({"version": 1, "owned": [{"product": "a", "order_id": "o", "token": "t", "time_ms": 9223372036855}]})", 0},
        {R"({"version": 1, "owned": [{"product": "a", "order_id": "o", "token": "t", "time_ms": -9223372036855}]})", 0},
        {R"({"version": 1, "owned": [{"product": "a", "order_id": "o", "token": "t", "time_ms": 18446744073709551615}]})",
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = st::ParseStoreState(c.text);
        // Has to stop the test on a mismatch, because the expected count is read below as soon as
        // there is a parsed state.
        ASSERT_EQ(parsed.has_value(), c.owned.has_value());
        if (parsed) {
            EXPECT_EQ(parsed->owned.size(), *c.owned);
        }
    }
}

TEST(OnlineServices, StartsOnceEndsOnTheNextFrameAndCanBeScriptedToFail) {
    namespace sv = engine::sdk::services;
    EXPECT_EQ(sv::OnlineServices::State(), sv::InitializationState::Uninitialized);
    // A start can fail in two ways. This one gives no operation at all, so a caller has to check
    // for null; the scripted outcome below gives an operation that ends as Faulted a frame later.
    sv::OnlineServices::ScriptStartFailure();
    EXPECT_EQ(sv::OnlineServices::InitializeAsync("production"), nullptr);

    sv::OnlineServices::ScriptOutcomes({sv::OperationStatus::Faulted});
    auto faulted = sv::OnlineServices::InitializeAsync("production");
    ASSERT_NE(faulted, nullptr);
    EXPECT_FALSE(faulted->IsDone());
    lmtest::RunFrames(1);
    EXPECT_EQ(faulted->Status(), sv::OperationStatus::Faulted);

    // Neither failure uses up the start: the next call begins a new operation, and the one
    // scripted outcome is spent.
    auto op = sv::OnlineServices::InitializeAsync("production");
    EXPECT_EQ(sv::OnlineServices::State(), sv::InitializationState::Initializing);
    // The same operation, not a second one, so both callers wait for one start.
    EXPECT_EQ(sv::OnlineServices::InitializeAsync("production"), op) << "the one under way";
    lmtest::RunFrames(1);
    EXPECT_EQ(op->Status(), sv::OperationStatus::Completed);
    EXPECT_EQ(sv::OnlineServices::State(), sv::InitializationState::Initialized);
    const auto lines = StandInLog::Read(sv::kLogFile);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().value("environment", ""), "production");
}

}  // namespace
