// The hub's machinery with recording adapters: holding and replay before the
// adapters are ready, once-only marks, defaults, splitting, routing, adapters
// that cannot start, revenue bookkeeping, "cpe_n_all", user id and attribution.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "AnalyticsTestSupport.h"
#include "engine/io/AppFolders.h"
#include "engine/io/Resources.h"
#include "engine/prefs/PlayerPrefs.h"
#include "services/analytics/AnalyticsClient.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/analytics/PlayerPrefsData.h"
#include "services/analytics/platforms/AdjustAnalyticsPlatform.h"
#include "support/TestEnv.h"

namespace {
using lm::AnalyticPlatforms;
using AM = lm::AnalyticsManager;
using P = lm::AnalyticsParams;
using lmtest::RecordingPlatform;
using engine::PlayerPrefs;

// The tests drive the static hub through recorders that write the calls they receive to one shared
// journal, then compare the journal, the stored preferences or the log with what is expected. The
// usual order is to install recorders, call PreInitialize with the service mask and the main mask,
// then Initialize, and then to start the Adjust recorder by hand, which lets held events out.
// PlayerPrefs outlive a run, while AM::ResetState stands for the end of one. Impressions also pass
// through the main-thread queue, so a frame has to run before the journal shows them.
constexpr auto kFirebase = AnalyticPlatforms::Firebase;
constexpr auto kAdjust = AnalyticPlatforms::Adjust;

// Firebase and Adjust recorders, Firebase the main mask; Adjust starts by hand.
struct Hub {
    // Built by the member initializer, so the recorders are installed before the constructor body
    // calls PreInitialize.
    std::shared_ptr<lmtest::Journal> journal = lmtest::InstallRecorders({kFirebase, kAdjust});
    // Read afresh each time the defaults are collected, so a test can change it between logging an
    // event and its replay.
    int coins = 0;

    // With startNow false the hub is left between PreInitialize and Initialize, the earliest state
    // in which a test can send something.
    explicit Hub(bool startNow = true) {
        AM::PreInitialize(kFirebase | kAdjust, kFirebase);
        // The getter keeps a pointer to this Hub, so the Hub must outlive every event that
        // collects defaults.
        AM::AddDefaultParamsGetter("count_coins", [this] { return lm::AnalyticsValue(coins); });
        // Must be set before Start: Initialize then leaves Adjust pending, and the hub goes on
        // holding until Ready is called.
        lmtest::Recorder(kAdjust)->initMode = RecordingPlatform::InitMode::ByHand;
        if (startNow) Start();
    }
    void Start() { AM::Initialize(); }
    // Adjust is the last service the hub waits for, so the replay and the OnInited handlers run
    // inside this call.
    void Ready() { lmtest::Recorder(kAdjust)->Start(); }
};

// Follows the three kinds of held data through one replay: events keep their order, properties
// keep one value for each name, and the user id keeps the last value set.
TEST(AnalyticsHub, HeldEventsAreReplayedInOrderWithTheDefaultsOfTheirReplay) {
    Hub hub;
    hub.coins = 10;
    AM::LogEvent("first", P{{"n", 1}});
    AM::SetUserProperty("group", "a");
    AM::LogEvent("second");
    AM::SetUserProperty("lang", "de");
    AM::SetUserProperty("group", "b");  // the last value of a name wins
    AM::SetUserId("u-1");
    AM::SetUserId("u-2");
    // Firebase has started by now, yet it gets nothing: one pending service keeps the whole hub
    // holding.
    EXPECT_FALSE(AM::IsInited());
    EXPECT_TRUE(hub.journal->calls.empty());

    bool inited = false;
    // An event logged inside the handler goes out after the whole replay and before anything the
    // caller logs next, so it stands between "second" and "third".
    auto connection = AM::OnInited.Connect([&] {
        inited = true;
        AM::LogEvent("from_handler");
    });
    // Changed after "first" was logged with 10 coins. The 99 expected below shows that the default
    // getters run at replay, not when the event is held.
    hub.coins = 99;
    hub.Ready();
    AM::LogEvent("third");

    ASSERT_TRUE(inited);
    EXPECT_EQ(hub.journal->EventNames("Firebase"),
              (std::vector<std::string>{"first", "second", "from_handler", "third"}));
    const auto first = hub.journal->Events("Firebase").front();
    EXPECT_EQ(first.params, (P{{"n", 1}, {"session_id", ""}, {"is_paying_user", 0}, {"count_coins", 99}}));

    // Properties and the user id follow the held events, to every adapter.
    std::vector<std::string> firebaseOps;
    for (const auto& c : hub.journal->calls)
        if (c.platform == "Firebase") firebaseOps.push_back(c.op + ":" + c.name);
    // "group" was set before "lang" but is sent after it: the second value replaced the held one
    // and moved the name to the end. Of the two user ids only u-2 goes out.
    EXPECT_EQ(firebaseOps, (std::vector<std::string>{"event:first", "event:second", "property:lang",
                                                     "property:group", "user_id:u-2", "event:from_handler",
                                                     "event:third"}));
    for (const auto& c : hub.journal->calls) {
        if (c.op == "property" && c.name == "group") {
            EXPECT_EQ(c.params, (P{{"group", "b"}}));
        }
    }
}

// 1002 events for 1000 places: e1000 pushes out e0 and e1001 pushes out e1, which leaves e2 to
// e1001. Each loss has its own warning that names the event.
TEST(AnalyticsHub, HoldsAtMostAThousandEventsAndDropsTheOldestWithALogLine) {
    lmtest::LogCapture log;
    Hub hub;
    // The last argument, true, leaves the default parameters out of the event.
    for (int i = 0; i < 1002; ++i) AM::LogEvent(fmt::format("e{}", i), P{}, AnalyticPlatforms::Firebase, true);
    EXPECT_EQ(AM::HeldEventCount(), 1000u);
    EXPECT_TRUE(log.Contains("dropped the oldest, e0", engine::LogLevel::Warning));
    EXPECT_TRUE(log.Contains("dropped the oldest, e1", engine::LogLevel::Warning));

    hub.Ready();
    const auto names = hub.journal->EventNames("Firebase");
    // An ASSERT, because front() and back() below are undefined on an empty list.
    ASSERT_EQ(names.size(), 1000u);
    EXPECT_EQ(names.front(), "e2");
    EXPECT_EQ(names.back(), "e1001");
}

// Three runs share the same PlayerPrefs, where the event's name is also the key of its mark.
// ResetState between them clears what the hub had pending but leaves the stored mark.
TEST(AnalyticsHub, AOnceOnlyEventIsMarkedOnlyWhenAReadyServiceTookIt) {
    {
        Hub hub;
        AM::LogOnce("onboarding_tutorial_start");
        AM::LogOnce("onboarding_tutorial_start");  // pending: not logged twice
        EXPECT_FALSE(PlayerPrefs::HasKey("onboarding_tutorial_start"));
    }
    // The run ends before the services were ready: the next run sends it.
    AM::ResetState();
    {
        Hub hub;
        // The recorder writes the call to the journal but confirms it only in Take(), so
        // "received" and "taken" can be checked apart.
        lmtest::Recorder(kFirebase)->holding = true;  // receives, but has not handed it on yet
        AM::LogOnce("onboarding_tutorial_start");
        hub.Ready();
        ASSERT_EQ(hub.journal->EventNames("Firebase"), std::vector<std::string>{"onboarding_tutorial_start"});
        EXPECT_FALSE(PlayerPrefs::HasKey("onboarding_tutorial_start"));
        // The key is still unset here, so the hub's own note of the pending event is what stops a
        // second send.
        AM::LogOnce("onboarding_tutorial_start");
        EXPECT_EQ(hub.journal->Events("Firebase").size(), 1u);

        // The confirmation, not the delivery, writes the mark.
        lmtest::Recorder(kFirebase)->Take();
        EXPECT_EQ(PlayerPrefs::GetInt("onboarding_tutorial_start", 0), 1);
    }
    AM::ResetState();
    {
        Hub hub;
        hub.Ready();
        AM::LogOnce("onboarding_tutorial_start");
        // The mark stored by the run before stops the event before it reaches a recorder.
        EXPECT_TRUE(hub.journal->calls.empty());
    }
}

// The once-only events that go to two services: marked only when both took them.
TEST(AnalyticsHub, AOnceOnlyEventOfTwoServicesIsMarkedWhenTheLastOfThemTookIt) {
    // The key is both the event name looked up in the journal and the PlayerPrefs key of the mark.
    struct Case {
        const char* key;
        std::function<void()> send;
    };
    // Both calls fit the getters in setUp: SendCPEnAll(5) matches the remote value 5, and the win
    // is played at player level 2.
    const std::vector<Case> cases = {
        {"cpe_n_all", [] { AM::SendCPEnAll(5); }},
        {"onboarding_game_2_end", [] { AM::GameWin("2", 0, 30, 0, false, 0, false, false); }},
    };
    // Called again for each Hub, so no block depends on getters set before a ResetState.
    auto setUp = [] {
        AM::SetCpeNAllGetter([] { return 5; });
        AM::SetPlayerLevelGetter([] { return 2; });
    };
    // Counts one name instead of comparing the whole list, because GameWin logs other events too,
    // such as game_win.
    auto sent = [](const Hub& hub, const std::string& platform, const std::string& key) {
        const auto names = hub.journal->EventNames(platform);
        return std::count(names.begin(), names.end(), key);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Removes the marks as well as the hub's state, so each case starts as on a first run.
        PlayerPrefs::DeleteAll();
        AM::ResetState();
        {
            // Firebase takes it at once; Adjust still holds it when the run ends.
            Hub hub;
            hub.Ready();
            setUp();
            // Firebase confirms at once and Adjust does not. One confirmation out of two must
            // leave the key unset, and the second send must still be stopped as pending.
            lmtest::Recorder(kAdjust)->holding = true;
            c.send();
            c.send();
            EXPECT_EQ(sent(hub, "Firebase", c.key), 1);
            EXPECT_EQ(sent(hub, "Adjust", c.key), 1);
            EXPECT_FALSE(PlayerPrefs::HasKey(c.key));
        }
        AM::ResetState();
        {
            // The next run sends it again; Firebase is the one that holds it now.
            Hub hub;
            hub.Ready();
            setUp();
            // With no mark stored, the event goes to both services again, so Firebase receives it
            // in a second run. The roles are now swapped to show that the order of the
            // confirmations does not matter.
            lmtest::Recorder(kFirebase)->holding = true;
            c.send();
            EXPECT_EQ(sent(hub, "Adjust", c.key), 1);
            EXPECT_FALSE(PlayerPrefs::HasKey(c.key));
            lmtest::Recorder(kFirebase)->Take();
            EXPECT_EQ(PlayerPrefs::GetInt(c.key, 0), 1);
        }
        AM::ResetState();
        {
            Hub hub;
            hub.Ready();
            setUp();
            // The key was set once both services had confirmed, so this run sends the event to
            // neither.
            c.send();
            EXPECT_EQ(sent(hub, "Firebase", c.key), 0);
            EXPECT_EQ(sent(hub, "Adjust", c.key), 0);
        }
    }
}

// The first splash_show plus 1000 fillers make 1001 events, so splash_show is dropped. Its pending
// note must go with it, or the second LogOnce would be ignored and the event lost for this run.
// That second call drops one filler and takes the last place, which is why the name appears
// exactly once.
TEST(AnalyticsHub, AHeldOnceOnlyEventDroppedForRoomMayBeLoggedAgain) {
    Hub hub;
    AM::LogOnce("splash_show");
    for (int i = 0; i < 1000; ++i) AM::LogEvent("filler");
    AM::LogOnce("splash_show");
    hub.Ready();
    const auto names = hub.journal->EventNames("Firebase");
    EXPECT_EQ(names.back(), "splash_show");
    EXPECT_EQ(std::count(names.begin(), names.end(), "splash_show"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("splash_show", 0), 1);
}

TEST(AnalyticsHub, DefaultsSplittingAndRouting) {
    Hub hub;
    hub.Ready();
    hub.coins = 5;
    AM::AddDefaultParamsGetter("level", [] { return lm::AnalyticsValue(std::int32_t{4}); });
    // 95 characters is the longest text sent whole, under its own name. The 200 characters below
    // become pieces of 95, 95 and 10, named word_0 to word_2.
    const std::string text95(95, 'a');
    const std::string text200 = std::string(95, 'x') + std::string(95, 'y') + std::string(10, 'z');

    // The event's own level 12 wins over the default 4, and the name is not sent twice.
    AM::LogEvent("own_level", P{{"level", 12}});
    AM::LogEvent("no_defaults", P{{"a", 1}}, true);
    AM::LogEvent("split", P{{"whole", text95}, {"word", text200}, {"n", 3}}, true);
    // A mask given with the event replaces the main mask. Firebase therefore gets four of the five
    // events, and Adjust gets only the two that name it.
    AM::LogEvent("both", P{}, kFirebase | kAdjust, true);
    AM::LogEvent("adjust_only", P{}, kAdjust, true);

    const auto events = hub.journal->Events("Firebase");
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].params,
              (P{{"level", 12}, {"session_id", ""}, {"is_paying_user", 0}, {"count_coins", 5}}));
    EXPECT_EQ(events[1].params, (P{{"a", 1}}));
    EXPECT_EQ(events[2].params, (P{{"whole", text95},
                                   {"word_0", std::string(95, 'x')},
                                   {"word_1", std::string(95, 'y')},
                                   {"word_2", std::string(10, 'z')},
                                   {"n", 3}}));
    EXPECT_EQ(hub.journal->EventNames("Adjust"), (std::vector<std::string>{"both", "adjust_only"}));

    // A text of 96 characters (here two-byte letters) splits at 95 characters,
    // never inside a character.
    std::string umlauts;
    // Each letter takes two bytes, so the text has 96 characters in 192 bytes. The first piece
    // holds 95 letters in 190 bytes and the second the one letter left, which shows that the limit
    // counts characters.
    for (int i = 0; i < 96; ++i) umlauts += "\xc3\xa4";
    AM::LogEvent("letters", P{{"word", umlauts}}, true);
    const auto last = hub.journal->Events("Firebase").back();
    ASSERT_EQ(last.params.size(), 2u);
    EXPECT_EQ(std::get<std::string>(*last.params.Find("word_0")).size(), 190u);
    EXPECT_EQ(std::get<std::string>(*last.params.Find("word_1")), "\xc3\xa4");
}

// Defaults are optional extras: a getter that fails costs the event one parameter, never the event
// itself.
TEST(AnalyticsHub, ADefaultWhoseGetterThrowsOrIsUnsetIsLeftOutAndTheOthersKeepTheirOrder) {
    Hub hub;
    hub.Ready();
    hub.coins = 3;
    lmtest::LogCapture log;
    AM::AddDefaultParamsGetter("broken", []() -> lm::AnalyticsValue { throw std::runtime_error("no state"); });
    // An unset getter is skipped without a log line, unlike one that throws.
    AM::AddDefaultParamsGetter("unset", nullptr);
    // Throws an int, which a handler for std::exception would not catch. Its log line can carry no
    // message.
    AM::AddDefaultParamsGetter("odd", []() -> lm::AnalyticsValue { throw 5; });
    AM::AddDefaultParamsGetter("last", [] { return lm::AnalyticsValue(std::string("L")); });

    AM::LogEvent("own_coins", P{{"count_coins", 9}, {"own", true}});
    AM::LogEvent("plain");

    const auto events = hub.journal->Events("Firebase");
    ASSERT_EQ(events.size(), 2u);
    // The event brings its own count_coins of 9, so the default 3 is left out and the remaining
    // defaults follow the event's own parameters.
    EXPECT_EQ(events[0].params, (P{{"count_coins", 9}, {"own", true}, {"session_id", ""}, {"is_paying_user", 0},
                                   {"last", "L"}}));
    EXPECT_EQ(events[1].params, (P{{"session_id", ""}, {"is_paying_user", 0}, {"count_coins", 3}, {"last", "L"}}));
    // Two events were logged and the getter ran for each, so there are two lines: a failing getter
    // stays registered and is tried again.
    EXPECT_EQ(log.Count("getter of broken failed: no state"), 2u);
    EXPECT_EQ(log.Count("getter of odd failed"), 2u);
    EXPECT_EQ(log.Count("unset"), 0u);
}

TEST(AnalyticsHub, AMaskNamingAMissingServiceReachesTheOthersOnly) {
    auto journal = lmtest::InstallRecorders({kFirebase});
    AM::PreInitialize(kFirebase, kFirebase);
    AM::Initialize();
    // Adjust was never named in PreInitialize. Its bit in the mask is passed over without stopping
    // the delivery to Firebase.
    AM::LogEvent("purchase_recovery", P{}, kFirebase | kAdjust, true);
    EXPECT_EQ(journal->EventNames(), std::vector<std::string>{"purchase_recovery"});
}

TEST(AnalyticsHub, AServiceThatCannotStartIsLeftOutAndTheHubGoesOn) {
    lmtest::LogCapture log;
    auto journal = lmtest::InstallRecorders({kFirebase, AnalyticPlatforms::Facebook});
    // The real attribution adapter, with an empty app token in its asset.
    engine::Resources::SetOverrides(engine::Json{{"AdjustKeys", {{"GooglePlayKey", ""}}}});
    // An empty factory makes the hub build its own Adjust adapter instead of a recorder.
    AM::SetPlatformFactory(kAdjust, {});
    AM::PreInitialize(kFirebase | kAdjust | AnalyticPlatforms::Facebook, kFirebase | kAdjust);
    // Held for a main mask that includes Adjust. When Adjust fails to start, the event must still
    // be replayed to Firebase.
    AM::LogEvent("before");
    AM::Initialize();

    EXPECT_TRUE(AM::IsInited());
    EXPECT_TRUE(log.Contains("No Adjust appToken set this platform", engine::LogLevel::Error));
    EXPECT_TRUE(log.Contains("Adjust did not start and is left out", engine::LogLevel::Error));
    // The failed adapter is removed, so callers of Platform must be ready for null.
    EXPECT_EQ(AM::Platform(kAdjust), nullptr);
    AM::LogOnce("cpe_n_all", kFirebase | kAdjust);
    EXPECT_EQ(journal->EventNames("Firebase"), (std::vector<std::string>{"before", "cpe_n_all"}));
    // Without the attribution adapter the user id is a new GUID.
    EXPECT_TRUE(std::regex_match(AM::GetUserId(),
                                 std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")));
}

TEST(AnalyticsHub, AMissingKeysAssetLeavesTheAttributionServiceOut) {
    lmtest::LogCapture log;
    lmtest::TempDir assets;
    const std::string data = lmtest::ProcessEnvironment::DataDir();
    // Keeps the data folder and points the assets at an empty one, so the AdjustKeys asset cannot
    // be found.
    engine::AppFolders::Configure(data, assets.Path());
    auto journal = lmtest::InstallRecorders({kFirebase});
    AM::PreInitialize(kFirebase | kAdjust, kFirebase);
    AM::Initialize();
    EXPECT_TRUE(AM::IsInited());
    EXPECT_TRUE(log.Contains("No Adjust keys found. Need to create AdjustKeys in root resources",
                             engine::LogLevel::Error));
    AM::LogEvent("game_start");
    EXPECT_EQ(journal->EventNames(), std::vector<std::string>{"game_start"});
}

TEST(AnalyticsHub, PurchasesReachEveryAdapterEvenBeforeItIsReady) {
    // Initialize has not been called at all. Purchases skip the holding that events go through and
    // reach the adapters directly.
    Hub hub(false);
    AM::AddPurchaseParamsGetter("level", [] { return lm::AnalyticsValue(std::int32_t{3}); });
    lm::KolbrinProduct product(lm::KolbrinBuilderProduct("coins_small_pack", lm::KolbrinProductType::Consumable,
                                                         {{lm::KolbrinIdsType::GooglePlay, "small"}}, 0.99f));
    AM::SendPurchase(product);
    // The paying mark is set by the hub itself, without waiting for any service.
    EXPECT_TRUE(AM::IsPayingUser());
    std::vector<std::string> reached;
    for (const auto& c : hub.journal->calls) {
        if (c.op != "purchase") continue;
        reached.push_back(c.platform);
        // Only the purchase getters are added. The count_coins default that Hub registered belongs
        // to events and must not appear here.
        EXPECT_EQ(c.params, (P{{"level", 3}}));
    }
    EXPECT_EQ(reached, (std::vector<std::string>{"Firebase", "Adjust"}));
}

// Returns a new record on each call. A caller that keeps the pointer can see what the hub changes
// in it.
std::shared_ptr<lm::AdInfo> Impression(double revenue, const std::string& network = "net") {
    auto ad = std::make_shared<lm::AdInfo>();
    ad->SetRevenue(revenue);
    ad->SetNetworkName(network);
    ad->SetPlatform("Admob");
    return ad;
}

// With a threshold of 0.004, the first 0.003 sends nothing. The second makes 0.006, which sends
// both threshold events and sets the sum back to 0.
TEST(AnalyticsHub, AdRevenueThresholdEventsRepeatEachTimeTheSumReachesTheThreshold) {
    Hub hub;
    hub.Ready();
    AM::SetRevenueThresholdGetter([] { return 0.004f; });
    AM::AddAdsParamsGetter("level", [] { return lm::AnalyticsValue(std::int32_t{8}); });

    AM::SendInterstitialImpressionTracked(Impression(0.003), "level_start");
    EXPECT_TRUE(hub.journal->calls.empty()) << "impressions reach the adapters on the main-thread queue";
    lmtest::RunFrames(1);
    EXPECT_TRUE(hub.journal->Events().empty());
    AM::SendRewardedImpressionTracked(Impression(0.003), "double_present");
    lmtest::RunFrames(1);
    ASSERT_EQ(hub.journal->EventNames("Firebase"),
              (std::vector<std::string>{"ads_revenue_threshold", "revenue_threshold"}));
    const auto threshold = hub.journal->Events("Firebase")[0].params;
    EXPECT_NEAR(std::get<float>(*threshold.Find("value")), 0.006f, 1e-6);
    EXPECT_EQ(*threshold.Find("currency"), lm::AnalyticsValue(std::string("USD")));
    EXPECT_EQ(*threshold.Find("threshold"), lm::AnalyticsValue(0.004f));
    // The sum restarts at 0, not at the 0.002 above the threshold.
    EXPECT_EQ(AM::ImpressionRevenueSum(), 0.0f);
    EXPECT_EQ(AM::RewardsWatchedCount(), 1);

    // Starting from 0 this makes 0.003, so there is no new event. Had the 0.002 been carried over,
    // 0.005 would have reached the threshold. The count of 2 over all services also shows that
    // threshold events go to the main mask only.
    AM::SendBannerImpressionTracked(Impression(0.003));
    lmtest::RunFrames(1);
    EXPECT_EQ(hub.journal->Events().size(), 2u);

    // Every adapter got each impression with the ads getters; a negative
    // revenue is sent and counted as 0, and set to 0 in the caller's record.
    const auto negative = Impression(-1.0);
    // The caller's record is corrected during the call, before the queue runs, so the check on the
    // next line needs no frame.
    AM::SendInterstitialImpressionTracked(negative, "main");
    EXPECT_EQ(negative->Revenue(), 0.0);
    // A null record is ignored: it adds no banner entry to the list below.
    AM::SendBannerImpressionTracked(nullptr);
    lmtest::RunFrames(1);
    std::vector<std::string> seen;
    for (const auto& c : hub.journal->calls) {
        if (c.op == "event") continue;
        seen.push_back(c.platform + ":" + c.op + ":" + c.placement);
        EXPECT_EQ(c.params, (P{{"level", 8}}));
        EXPECT_GE(c.revenue, 0.0);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Firebase:interstitial:level_start", "Adjust:interstitial:level_start",
                                              "Firebase:rewarded:double_present", "Adjust:rewarded:double_present",
                                              "Firebase:banner:", "Adjust:banner:", "Firebase:interstitial:main",
                                              "Adjust:interstitial:main"}));
    // Only the banner's 0.003 is in the sum, as the negative impression added 0.
    EXPECT_NEAR(AM::ImpressionRevenueSum(), 0.003f, 1e-6);
}

// Any sum is at least 0, so a zero threshold has to mean "off" or every impression would send
// events. The sum is still kept: three times 0.01 gives 0.03, and it is never set back.
TEST(AnalyticsHub, AZeroThresholdSendsNoThresholdEvents) {
    Hub hub;
    hub.Ready();
    AM::SetRevenueThresholdGetter([] { return 0.0f; });
    for (int i = 0; i < 3; ++i) AM::SendRewardedImpressionTracked(Impression(0.01), "p");
    lmtest::RunFrames(1);
    AM::SendPurchase(lm::KolbrinProduct());
    EXPECT_TRUE(hub.journal->Events().empty());
    EXPECT_NEAR(AM::ImpressionRevenueSum(), 0.03f, 1e-6);
}

TEST(AnalyticsHub, CpeNAllGoesOutOnceOnTheWinOfItsLevel) {
    Hub hub;
    hub.Ready();
    // Captured by reference, so the change to 6 further down is seen by the getter already
    // registered.
    int remote = 5;
    AM::SetCpeNAllGetter([&remote] { return remote; });
    AM::SendCPEnAll(4);
    EXPECT_TRUE(hub.journal->Events().empty());
    AM::SendCPEnAll(5);
    EXPECT_EQ(hub.journal->EventNames("Firebase"), std::vector<std::string>{"cpe_n_all"});
    EXPECT_EQ(hub.journal->EventNames("Adjust"), std::vector<std::string>{"cpe_n_all"});
    // Checks which alternative of the variant holds the level, since the type sent matters as well
    // as the number.
    EXPECT_EQ(hub.journal->Events("Firebase")[0].params.Find("triggering_level")->index(), 1u);
    EXPECT_EQ(PlayerPrefs::GetInt("cpe_n_all", 0), 1);
    // Level 6 now matches the remote value, but the mark is stored under the event name and not
    // per level. The total stays at 2, one for each service.
    remote = 6;
    AM::SendCPEnAll(6);
    EXPECT_EQ(hub.journal->Events().size(), 2u);
}

TEST(AnalyticsHub, CpeNAllWithoutTheGameHookLogsAnErrorAndReturns) {
    lmtest::LogCapture log;
    Hub hub;
    hub.Ready();
    // The win itself must still be logged: the missing getter costs only cpe_n_all.
    AM::GameWin("30", 0, 10, 0, false, 0, false, false);
    EXPECT_TRUE(log.Contains("Set _cpeNAll in InitializeClient", engine::LogLevel::Error));
    EXPECT_EQ(hub.journal->EventNames("Firebase"), std::vector<std::string>{"game_win"});
}

// The game hook adds level and puppy_status to the defaults and can be registered before the game
// has any state to report.
TEST(AnalyticsHub, TheGameHookReadsItsStateWhenAnEventIsSent) {
    auto journal = lmtest::InstallRecorders({kFirebase});
    lm::AnalyticsClient::Register();
    AM::PreInitialize(kFirebase, kFirebase);
    // Held here and replayed by Initialize, still before any state getter is set, so it carries
    // the same empty values as "unset".
    AM::LogEvent("early");
    // Before any game state is registered the defaults answer 0 or empty.
    AM::Initialize();
    AM::LogEvent("unset");
    int coins = 40;
    lm::AnalyticsClient::SetStoredCoinsGetter([&coins] { return coins; });
    lm::AnalyticsClient::SetSessionIdGetter([] { return std::string("s-9"); });
    lm::AnalyticsClient::SetPlayerLevelGetter([] { return 3; });
    lm::AnalyticsClient::SetPetStateGetters([] { return false; }, [] { return true; });
    // Changed after the getter was registered; the event below carries 41, not 40.
    coins = 41;
    AM::LogEvent("set");

    const auto events = journal->Events();
    ASSERT_EQ(events.size(), 3u);
    const P unset{{"session_id", ""}, {"is_paying_user", 0}, {"count_coins", 0}, {"level", 0}, {"puppy_status", ""}};
    EXPECT_EQ(events[0].params, unset);
    EXPECT_EQ(events[1].params, unset);
    EXPECT_EQ(events[2].params, (P{{"session_id", "s-9"},
                                   {"is_paying_user", 0},
                                   {"count_coins", 41},
                                   {"level", 3},
                                   {"puppy_status", "not_active"}}));
    // The remote values answer their local defaults before remote configuration starts.
    EXPECT_EQ(lm::AnalyticsClient::RevenueThreshold(), 0.004f);
    EXPECT_EQ(lm::AnalyticsClient::CpeNAll(), 30);
    // The hook switched the restore event on.
    AM::SendRestore();
    EXPECT_EQ(journal->Events().back().name, "purchase_recovery");
}

TEST(AnalyticsHub, UserIdIsStoredOnceAndPrefersTheAttributionDeviceId) {
    AM::PreInitialize(kAdjust, kFirebase);
    AM::Initialize();
    ASSERT_TRUE(AM::IsInited());
    // The attribution service knows its device id from the next frame on.
    lmtest::RunFrames(1);
    const auto adid = engine::sdk::adjust::Adjust::GetAdid();
    // Without this, two empty ids would compare equal below and prove nothing.
    ASSERT_FALSE(adid.empty());
    EXPECT_EQ(AM::GetUserId(), adid);
    EXPECT_EQ(PlayerPrefs::GetString("vq.an.uid"), adid);
    // A stored id wins even while the attribution service can still answer with its own, so the id
    // stays the same once it is chosen.
    lm::PlayerPrefsData::SetAnalyticsUserId("stored-id");
    EXPECT_EQ(AM::GetUserId(), "stored-id");
}

TEST(AnalyticsHub, AttributionIsAskedOnceAndThenServedFromTheStoredRecord) {
    engine::sdk::adjust::Adjust::ScriptAttribution(engine::sdk::adjust::Attribution{"tracker", "net", "camp", ""});
    // A stored record that cannot be parsed has to count as no record, so the service is asked and
    // the entry is overwritten.
    PlayerPrefs::SetString("vq.an.at", "not json");
    AM::PreInitialize(kAdjust, kFirebase);
    AM::Initialize();

    std::vector<std::optional<lm::AttributionData>> answers;
    // The callback writes to answers by reference and runs in a later frame, so the vector must
    // live until then.
    AM::GetAttributionData([&](std::optional<lm::AttributionData> a) { answers.push_back(a); });
    EXPECT_TRUE(answers.empty());
    lmtest::RunFrames(10);
    ASSERT_EQ(answers.size(), 1u);
    ASSERT_TRUE(answers[0]);
    EXPECT_EQ(answers[0]->Network, "net");
    EXPECT_EQ(PlayerPrefs::GetString("vq.an.at"), R"({"Network":"net","Campaign":"camp","CreativeId":""})");

    // The service would now answer "other". The equal answers below show that the second one came
    // from the stored record, and it arrives inside the call, with no frame run.
    engine::sdk::adjust::Adjust::ScriptAttribution(engine::sdk::adjust::Attribution{"x", "other", "", ""});
    AM::GetAttributionData([&](std::optional<lm::AttributionData> a) { answers.push_back(a); });
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1], answers[0]);
}

TEST(AnalyticsHub, ForgetMeReachesEveryAdapterReadyOrNot) {
    Hub hub;
    // Adjust has not started and the hub is still holding, yet the request reaches both adapters
    // at once.
    AM::FogetMe();
    std::vector<std::string> reached;
    for (const auto& c : hub.journal->calls)
        if (c.op == "forget") reached.push_back(c.platform);
    EXPECT_EQ(reached, (std::vector<std::string>{"Firebase", "Adjust"}));
}

TEST(AnalyticsHub, TextTools) {
    EXPECT_TRUE(AM::TrimString("", 5).empty());
    // Seven characters in pieces of three give 3, 3 and 1. An empty text gives no pieces at all,
    // not one empty piece.
    EXPECT_EQ(AM::TrimString("abcdefg", 3), (std::vector<std::string>{"abc", "def", "g"}));
    // Takes a pointer, and null gives the empty form. The output is for reading, not for a JSON
    // parser: keys have no quotes and true is written True.
    EXPECT_EQ(AM::DictionaryToJsonString(nullptr), "{ }");
    const P p{{"a", 1}, {"b", lm::AnalyticsValue()}, {"c", true}};
    EXPECT_EQ(AM::DictionaryToJsonString(&p), "{ a: 1, b: null, c: True}");
}

}  // namespace
