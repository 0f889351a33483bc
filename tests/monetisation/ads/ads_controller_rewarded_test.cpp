// The default controller's rewarded videos and the rewarded-or-interstitial
// fallback: every RewardResult of both calls, with the potential events each
// sends, and one callback on every path.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "AdsTestSupport.h"

namespace {
using lm::AdType;
using lm::RewardResult;
using lmtest::FrameDriver;
using lmtest::PotentialEvents;

// What the test does around a rewarded show.
enum class Arrange { Nothing, Offline, NotStarted, NoGate, GateRefuses, RewardedOff, Loaded, Playing };
// What the fake platform reports once the show has been asked for; Finish turns each value into
// platform calls. FailShow stands alone, with no Open or Close around it.
enum class Then { Nothing, RewardAndClose, Close, FailShow };

// One row of the table: a starting state, the platform's reports after the call, and the single
// result and the events they must lead to.
struct RewardedCase {
    const char* name;
    Arrange arrange;
    Then then;
    RewardResult result;
    // Only the events sent after Arranged has returned. An empty list means the call must be
    // turned down without sending one.
    std::vector<std::string> events;
};

// A controller whose rewarded switch a test can turn off, as a subclass may.
class SwitchableController : public lm::AdsDefaultController {
public:
    using AdsDefaultController::AdsDefaultController;
    // Writes the inherited field directly, so no controller method runs and the change counts only
    // when the controller next reads the field.
    void SetRewardEnabled(bool enabled) { _isRewardEnabled = enabled; }
};

// Arranged sets the state, the test makes the call, Finish plays the platform's part: the table
// tests need that order, because the events are counted from the end of Arranged. The other tests
// use only the controller, Load and NewEvents.
class RewardedFixture : public lmtest::AdsControllerTest {
protected:
    // Replaces the base fixture's controller with the switchable one. The static_cast in Arranged
    // relies on this type.
    std::unique_ptr<lm::AdsDefaultController> MakeController() override {
        return std::make_unique<SwitchableController>(platform);
    }
    // Each refusing state that has an ad loads it first and then breaks one condition, so a
    // refusal can't come from a missing ad.
    void Arranged(Arrange a) {
        if (a != Arrange::NotStarted) Start();
        switch (a) {
            // The ad is loaded while the connection is still up. With it loaded, the expected
            // NoInternet can come only from the lost connection, and not from the ad, which would
            // give NotReady.
            case Arrange::Offline: Load(AdType::Rewarded); net->SetOnline(false); break;
            // No gate at all is a different state from a gate that answers false, though both must
            // end in DisabledVideo.
            case Arrange::NoGate: Load(AdType::Rewarded); controller->SetCheckGoogleConsent(nullptr); break;
            case Arrange::GateRefuses: Load(AdType::Rewarded); gateAnswer = false; break;
            case Arrange::RewardedOff:
                Load(AdType::Rewarded);
                static_cast<SwitchableController&>(*controller).SetRewardEnabled(false);
                break;
            case Arrange::Loaded: Load(AdType::Rewarded); break;
            case Arrange::Playing:
                Load(AdType::Rewarded);
                // This first show gets no Open, Reward or Close, so it is still running when the
                // test asks for the second. Its result would land in earlier, apart from the
                // results of the show under test.
                controller->ShowRewarded("first", [this](RewardResult r) { earlier.push_back(r); });
                break;
            case Arrange::Nothing:
            case Arrange::NotStarted: break;
        }
    }
    // Plays the platform's reports in the order of a real show: open, then the reward if there is
    // one, then close.
    void Finish(Then t) {
        switch (t) {
            case Then::RewardAndClose:
                platform->Open(AdType::Rewarded);
                platform->Reward();
                platform->Close(AdType::Rewarded);
                break;
            case Then::Close:
                // Without a Reward between Open and Close the show must end as Canceled.
                platform->Open(AdType::Rewarded);
                platform->Close(AdType::Rewarded);
                break;
            case Then::FailShow: platform->FailShow(AdType::Rewarded); break;
            case Then::Nothing: break;
        }
        // Frames run in the refused cases too, so a callback that comes late or a second time is
        // in the list before it is compared.
        FrameDriver::RunFor(3);
    }
    // Returns the events from index before on: with three events in the log and before at 1, the
    // last two. The index must come from an earlier size of the same log, and the log must not
    // shrink in between, or the range is invalid.
    std::vector<std::string> NewEvents(std::size_t before) {
        auto all = PotentialEvents();
        return {all.begin() + static_cast<long>(before), all.end()};
    }
    // Results of the first show in the Playing state. That show never ends within the test, so the
    // list must stay empty.
    std::vector<RewardResult> earlier;
};

// WithParamInterface adds just the parameter; TestWithParam would bring in a second Test base
// beside the one the fixture already has.
class Rewarded : public RewardedFixture, public ::testing::WithParamInterface<RewardedCase> {};

TEST_P(Rewarded, EveryPathEndsInOneResult) {
    const RewardedCase& c = GetParam();
    Arranged(c.arrange);
    // Counted after Arranged, so an event of the first show in the Playing state is not taken for
    // one of the second.
    const std::size_t before = PotentialEvents().size();
    std::vector<RewardResult> results;
    controller->ShowRewarded("double_coins", [&](RewardResult r) { results.push_back(r); });
    Finish(c.then);
    // Comparing with a list of one checks the number of callbacks along with the value: none or
    // two fail as a wrong result does.
    EXPECT_EQ(results, std::vector<RewardResult>{c.result});
    EXPECT_EQ(NewEvents(before), c.events);
    // In the Playing state the first show still runs, so refusing the second must not clear the
    // flag. In the other states the show has ended or never began, and the flag must be down.
    EXPECT_EQ(controller->IsHideApplicationByAds(), c.arrange == Arrange::Playing) << "only the first show hides the app";
    // The refusal of the second show must not be handed to the callback of the first.
    EXPECT_TRUE(earlier.empty());
}

// The event tells whether the show could begin, not how it ended: the rewarded, the closed and the
// failed show all expect success. A missing ad or connection sends its reason, while a controller
// that is switched off, ungated, not started or busy sends nothing. The lambda makes the case
// names, which GoogleTest requires to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, Rewarded,
    ::testing::Values(
        RewardedCase{"RewardThenClose", Arrange::Loaded, Then::RewardAndClose, RewardResult::Finished,
                     {"rewarded double_coins success"}},
        RewardedCase{"CloseWithoutReward", Arrange::Loaded, Then::Close, RewardResult::Canceled,
                     {"rewarded double_coins success"}},
        RewardedCase{"ShowFailed", Arrange::Loaded, Then::FailShow, RewardResult::Canceled,
                     {"rewarded double_coins success"}},
        RewardedCase{"NotLoaded", Arrange::Nothing, Then::Nothing, RewardResult::NotReady,
                     {"rewarded double_coins not_loaded"}},
        RewardedCase{"Offline", Arrange::Offline, Then::Nothing, RewardResult::NoInternet,
                     {"rewarded double_coins no_internet"}},
        RewardedCase{"NotStarted", Arrange::NotStarted, Then::Nothing, RewardResult::DisabledVideo, {}},
        RewardedCase{"NoGate", Arrange::NoGate, Then::Nothing, RewardResult::DisabledVideo, {}},
        RewardedCase{"GateRefuses", Arrange::GateRefuses, Then::Nothing, RewardResult::DisabledVideo, {}},
        RewardedCase{"RewardedSwitchedOff", Arrange::RewardedOff, Then::Nothing, RewardResult::DisabledVideo, {}},
        RewardedCase{"AnotherIsPlaying", Arrange::Playing, Then::Nothing, RewardResult::NotReady, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RewardedFixture, OfflineNeverReachesThePlatform) {
    Start();
    Load(AdType::Rewarded);
    net->SetOnline(false);
    // The ad is loaded, but readiness must count the connection as well.
    EXPECT_FALSE(controller->IsRewardedReady());
    std::vector<RewardResult> results;
    controller->ShowRewarded("p", [&](RewardResult r) { results.push_back(r); });
    // No frame has run since the call, so the callback must have come from within ShowRewarded.
    EXPECT_EQ(results, std::vector<RewardResult>{RewardResult::NoInternet});
    // The controller has to refuse by itself; the platform must not be asked at all.
    EXPECT_EQ(platform->Count("show_rewarded"), 0);
}

TEST_F(RewardedFixture, TheRewardComesBeforeTheAfterShowEventAndTheRunningShowKeepsItsResult) {
    Start();
    Load(AdType::Rewarded);
    std::vector<std::string> order;
    auto c1 = controller->OnBeforeRewardShow().Connect([&] { order.push_back("before"); });
    auto c2 = controller->OnRewardedReward().Connect([&] { order.push_back("reward"); });
    auto c3 = controller->OnAfterRewardShow().Connect([&] { order.push_back("after"); });
    auto c4 = controller->OnRewardedClosed().Connect([&](auto) { order.push_back("closed"); });
    // The result callback writes to the same list as the four signals, so its place among them is
    // checked too.
    controller->ShowRewarded("p", [&](RewardResult r) { order.push_back(std::string(engine::EnumName(r))); });
    // The flag is up as soon as the show is asked for, before the platform has reported Open.
    EXPECT_TRUE(controller->IsHideApplicationByAds());
    platform->Open(AdType::Rewarded);
    FrameDriver::Step();
    EXPECT_TRUE(controller->IsRewardPlaying());
    std::vector<RewardResult> second;
    // The second call must answer NotReady at once and leave the running show alone. Its result
    // goes to its own list, so order holds only what belongs to the first show.
    controller->ShowRewarded("p", [&](RewardResult r) { second.push_back(r); });
    EXPECT_EQ(second, std::vector<RewardResult>{RewardResult::NotReady});
    platform->Reward();
    platform->Close(AdType::Rewarded);
    FrameDriver::Step();
    // The reward comes first after the start, so a listener to the after-show signal can rely on
    // it; the caller's result falls between the after-show and the closed signal.
    EXPECT_EQ(order, (std::vector<std::string>{"before", "reward", "after", "Finished", "closed"}));
    EXPECT_FALSE(controller->IsRewardPlaying());
    EXPECT_FALSE(controller->IsHideApplicationByAds());
}

// ---- Rewarded or interstitial

struct FallbackCase {
    const char* name;
    // An empty map is a condition too, one that allows neither kind.
    std::optional<std::map<AdType, bool>> allowed;  // none: no condition set
    bool rewardedLoaded;
    bool interLoaded;
    // Applied after the loading, so an offline case can still have both ads loaded.
    bool online;
    // Turns the placement off for ordinary interstitials. Cases that set it and still expect one
    // show that the fallback does not obey this switch.
    bool placementOff;
    RewardResult result;
    // In the order of the attempts: a rewarded video that can't be shown leaves its event before
    // that of the interstitial.
    std::vector<std::string> events;
    const char* shown;  // what the platform was asked to show, if anything
};

// Takes the controller and NewEvents from the rewarded fixture; Arranged and Finish are not used
// here.
class Fallback : public RewardedFixture, public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(Fallback, TriesTheAllowedKindsInOrder) {
    const FallbackCase& c = GetParam();
    // The getter owns a copy of the map. When allowed is empty the setter is not called, which is
    // the state the NoCondition cases need.
    if (c.allowed) controller->SetCustomRewardOrInterCondition([m = *c.allowed] { return m; });
    if (c.placementOff) controller->SetCustomInterstitialPlaceActive("gift", false);
    Start();
    if (c.rewardedLoaded) Load(AdType::Rewarded);
    if (c.interLoaded) Load(AdType::Interstitial);
    net->SetOnline(c.online);
    const std::size_t before = PotentialEvents().size();
    std::vector<RewardResult> results;
    controller->ShowRewardedOrInter("gift", [&](RewardResult r) { results.push_back(r); });
    // The test plays out whatever the platform was really asked to show and compares it with the
    // expected kind afterwards, so a wrong choice still runs to its end.
    const std::string shown = platform->Count("show_rewarded") ? "rewarded" : platform->Count("show_inter") ? "inter" : "";
    if (shown == "rewarded") {
        platform->Open(AdType::Rewarded);
        platform->Reward();
        platform->Close(AdType::Rewarded);
    } else if (shown == "inter") {
        // An interstitial has no reward to report; its close alone must give Finished.
        platform->Open(AdType::Interstitial);
        platform->Close(AdType::Interstitial);
    }
    FrameDriver::RunFor(3);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(results, std::vector<RewardResult>{c.result});
    EXPECT_EQ(NewEvents(before), c.events);
}

const std::map<AdType, bool> kBoth{{AdType::Rewarded, true}, {AdType::Interstitial, true}};
// The false entry rules the rewarded video out even when it is loaded, and no rewarded event is
// sent for it.
const std::map<AdType, bool> kInterOnly{{AdType::Rewarded, false}, {AdType::Interstitial, true}};

// With both kinds allowed and only the interstitial loaded, the rewarded attempt sends not_loaded,
// the interstitial sends success, and the caller hears one Finished. When both attempts fail there
// are two events but still one result. With no condition set nothing is tried or sent, and the
// connection alone decides between NoRewardNoInter and NoInternet.
INSTANTIATE_TEST_SUITE_P(
    Table, Fallback,
    ::testing::Values(
        FallbackCase{"RewardedWhenLoaded", kBoth, true, true, true, false, RewardResult::Finished,
                     {"rewarded gift success"}, "rewarded"},
        FallbackCase{"InterstitialInItsPlaceUnpaced", kBoth, false, true, true, true, RewardResult::Finished,
                     {"rewarded gift not_loaded", "inter gift success"}, "inter"},
        FallbackCase{"InterOnlyEvenWithThePlacementOff", kInterOnly, true, true, true, true, RewardResult::Finished,
                     {"inter gift success"}, "inter"},
        FallbackCase{"NeitherLoaded", kBoth, false, false, true, false, RewardResult::NotReady,
                     {"rewarded gift not_loaded", "inter gift not_loaded"}, ""},
        FallbackCase{"Offline", kBoth, true, true, false, false, RewardResult::NoInternet,
                     {"rewarded gift no_internet", "inter gift no_internet"}, ""},
        FallbackCase{"NoConditionOnline", std::nullopt, true, true, true, false, RewardResult::NoRewardNoInter, {}, ""},
        FallbackCase{"NoConditionOffline", std::nullopt, true, true, false, false, RewardResult::NoInternet, {}, ""},
        FallbackCase{"NothingAllowed", std::map<AdType, bool>{}, true, true, true, false,
                     RewardResult::NoRewardNoInter, {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The delay is 60 seconds from the show. After 31 the interstitial must still wait; after 31 + 30
// = 61 the delay is over.
TEST_F(RewardedFixture, TheFallbackInterstitialSetsTheAfterRewardDelay) {
    controller->SetCustomRewardOrInterCondition([] { return kInterOnly; });
    controller->SetAfterRewardInterDelay(60);
    Start();
    Load(AdType::Interstitial);
    std::vector<RewardResult> results;
    controller->ShowRewardedOrInter("gift", [&](RewardResult r) { results.push_back(r); });
    platform->Open(AdType::Interstitial);
    platform->Close(AdType::Interstitial);
    FrameDriver::Step();
    // Asserted, because the waiting checked below means nothing unless the fallback has paid out.
    ASSERT_EQ(results, std::vector<RewardResult>{RewardResult::Finished});
    Advance(31);
    EXPECT_FALSE(controller->IsInterReadyByConditions("main"));
    Advance(30);
    EXPECT_TRUE(controller->IsInterReadyByConditions("main"));
}

TEST_F(RewardedFixture, AFallbackInterstitialThatNeverStartsAnswersNotReadyOnlineAndNoInternetOffline) {
    // Both turns use the same controller, so each must leave it fit for the next.
    for (bool online : {true, false}) {
        SCOPED_TRACE(online ? "online" : "offline");
        controller->SetCustomRewardOrInterCondition([] { return kInterOnly; });
        Start();
        Load(AdType::Interstitial);
        std::vector<RewardResult> results;
        controller->ShowRewardedOrInter("gift", [&](RewardResult r) { results.push_back(r); });
        net->SetOnline(online);  // tested when the answer comes
        // The platform never reports Open, so the controller has to give the answer by itself
        // within this time.
        FrameDriver::RunFor(2.1);
        EXPECT_EQ(results, std::vector<RewardResult>{online ? RewardResult::NotReady : RewardResult::NoInternet});
        // Undoes the turn: the connection returns, the pending show is closed and the clock moves
        // on before the next Start.
        net->SetOnline(true);
        platform->Close(AdType::Interstitial);
        FrameDriver::Step();
        Advance(61);
    }
}

}  // namespace
