// The default controller's interstitials: the pacing clocks and delays, the
// potential events, and one callback on every path of a show.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AdsTestSupport.h"
#include "monetisation/store/StoreManager.h"
#include "runtime/MainTimer.h"
#include "runtime/SessionManager.h"

namespace {
using lm::AdType;
using lmtest::FrameDriver;
using lmtest::PotentialEvents;

// Adds nothing to the shared fixture, which supplies the controller, the scripted platform and the
// consent gate; it gives the plain tests their own suite name. A show passes the gate, the pacing
// conditions and the platform in turn, and its caller learns the outcome through a bool callback:
// true if the interstitial was on screen.
class Interstitials : public lmtest::AdsControllerTest {};

// ---- Pacing

struct PacingStep {
    double advance;  // seconds of wall clock before the ask
    const char* placement;
    bool ready;
};
// One row of the table: settings, an optional history of shows, then questions at given times. A
// null function stands for defaults or for no history, and the test skips it.
struct PacingCase {
    const char* name;
    std::function<void(lm::AdsDefaultController&)> settings;
    // Run after the start and before the steps (shows that set the clocks).
    std::function<void(lmtest::AdsControllerTest&)> before;
    // Advances add up: {31, …}, {30, …} asks at 31 s and at 61 s. An advance of 0 asks again at
    // the same moment, which shows whether two placements follow the same clock.
    std::vector<PacingStep> steps;
};

class Pacing : public lmtest::AdsControllerTest, public ::testing::WithParamInterface<PacingCase> {
public:
    // Public doors for the table's lambdas.
    std::vector<bool> Shown(const std::string& p) { return ShowAndClose(p); }
    void Rewarded() { WatchRewarded("reward", true); }
};

// The order matters: settings go in before the controller starts, and the history runs after the
// start with an ad loaded. The steps merely ask whether a show would be allowed, so they do not
// move the clocks they measure.
TEST_P(Pacing, ReadyByConditionsAtEachStep) {
    const PacingCase& c = GetParam();
    // Delays that count from the session start need a known zero, so the session is made to begin
    // at the test's current time.
    lm::SessionManager::ThisSessionStartTime.Set(lm::DateTime::Now());
    if (c.settings) c.settings(*controller);
    Start();
    Load(AdType::Interstitial);
    if (c.before) c.before(*this);
    double at = 0;
    for (const PacingStep& s : c.steps) {
        Advance(s.advance);
        at += s.advance;
        EXPECT_EQ(controller->IsInterReadyByConditions(s.placement), s.ready) << s.placement << " at +" << at << " s";
    }
}

// The cast holds because Pacing is the one fixture this table runs on. A failed ASSERT leaves just
// this helper, not the test, so the steps would still run and report their own failures.
void ShowAt(lmtest::AdsControllerTest& t, const char* placement) {
    ASSERT_EQ(static_cast<Pacing&>(t).Shown(placement), std::vector<bool>{true}) << placement;
}

// Rows bracket a limit from both sides where they can: a start delay of 120 s is refused at 119 s
// and allowed at 120.5 s. The default delay is 30 s, and where a row sets a custom delay for one
// placement, asking for "main" alongside shows that the others are not held by it.
INSTANTIATE_TEST_SUITE_P(
    Table, Pacing,
    ::testing::Values(
        PacingCase{"NothingShownYetNoLimit", nullptr, nullptr, {{0, "main", true}}},
        PacingCase{"SharedClockOf30Seconds",
                   nullptr,
                   [](auto& t) { ShowAt(t, "main"); },
                   {{29, "main", false}, {0, "win_screen", false}, {1.5, "main", true}, {0, "win_screen", true}}},
        PacingCase{"DefaultDelayChanged",
                   [](auto& c) { c.SetDefaultInterstitialDelay(60); },
                   [](auto& t) { ShowAt(t, "main"); },
                   {{31, "main", false}, {30, "main", true}}},
        PacingCase{"OwnDelayFromTheSessionStart",
                   [](auto& c) { c.SetCustomInterstitialDelays("level_start", 90); },
                   nullptr,
                   {{89, "level_start", false}, {1.5, "level_start", true}, {0, "main", true}}},
        PacingCase{"OwnDelayFromTheSharedClockOnceItRan",
                   [](auto& c) { c.SetCustomInterstitialDelays("level_start", 90); },
                   [](auto& t) {
                       FrameDriver::AdvanceClock(200);  // the session start is long past
                       // This show sets the shared clock, and level_start has not been shown yet,
                       // so its 90 s count from here: refused at 89 s, ready at 90.5 s.
                       ShowAt(t, "main");
                   },
                   {{89, "level_start", false}, {1.5, "level_start", true}}},
        PacingCase{"OwnDelayOwnClock",
                   [](auto& c) { c.SetCustomInterstitialDelays("level_start", 90); },
                   [](auto& t) {
                       FrameDriver::AdvanceClock(200);
                       // Shown under its own name, level_start must wait 90 s, while main is ready
                       // at 31 s. The last step asks at 31 + 60 = 91 s, when level_start is ready
                       // again.
                       ShowAt(t, "level_start");
                   },
                   {{31, "main", true}, {0, "level_start", false}, {60, "level_start", true}}},
        PacingCase{"MappedClock",
                   [](auto& c) {
                       // Two placements with different delays share one clock: showing home starts
                       // the clock of level_start. At 11 s home has passed its 10 s, while
                       // level_start, reading the same clock, still lacks most of its 90 s.
                       c.SetCustomInterstitialDelays("level_start", 90);
                       c.SetCustomInterstitialDelays("home", 10);
                       c.SetTimerPlacementNameForCustomPlacement("home", "level_start");
                   },
                   [](auto& t) {
                       FrameDriver::AdvanceClock(200);
                       // That main is ready after 11 s, well under the default 30 s, shows that a
                       // show on a custom placement leaves the shared clock alone.
                       ShowAt(t, "home");
                   },
                   {{11, "home", true}, {0, "level_start", false}, {0, "main", true}}},
        PacingCase{"AfterReward60Seconds",
                   [](auto& c) { c.SetAfterRewardInterDelay(60); },
                   [](auto& t) {
                       // Both ads end at the same moment, so the longer wait must come from the
                       // delay after a reward: 31 s would satisfy the default, yet main is ready
                       // only at 61 s.
                       ShowAt(t, "main");
                       static_cast<Pacing&>(t).Rewarded();
                   },
                   {{31, "main", false}, {30, "main", true}}},
        PacingCase{"AfterRewardZeroFallsBackToTheDefault",
                   [](auto& c) { c.SetAfterRewardInterDelay(0); },
                   [](auto& t) {
                       // Zero means not set and does not mean no wait: the default 30 s apply, so
                       // main is ready at 31 s.
                       ShowAt(t, "main");
                       static_cast<Pacing&>(t).Rewarded();
                   },
                   {{31, "main", true}}},
        PacingCase{"RewardResetsTheSharedClock",
                   [](auto& c) { c.SetRewardResetInterDelay(true); },
                   [](auto& t) {
                       // The reward comes 20 s after the interstitial and restarts the clock. The
                       // first ask is 35 s after the interstitial but 15 s after the reward, so it
                       // is refused; the second, 31 s after the reward, is allowed.
                       ShowAt(t, "main");
                       FrameDriver::AdvanceClock(20);
                       static_cast<Pacing&>(t).Rewarded();
                   },
                   {{15, "main", false}, {16, "main", true}}},
        PacingCase{"StartDelayOf120Seconds",
                   [](auto& c) { c.SetCustomInterDelayOnStart(120); },
                   nullptr,
                   {{119, "main", false}, {1.5, "main", true}}},
        PacingCase{"PlacementSwitchedOff",
                   [](auto& c) { c.SetCustomInterstitialPlaceActive("settings_close", false); },
                   nullptr,
                   {{0, "settings_close", false}, {0, "main", true}}},
        PacingCase{"GameStartCheck",
                   [](auto& c) { c.SetCustomStartInterCheckGetter([] { return false; }); },
                   nullptr,
                   {{0, "main", false}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Negative delays are clamped to 0, and a second delay for the same placement replaces the first,
// so 45 is reported and not 90. A placement without its own entry reports the default.
TEST_F(Interstitials, DelaysAreNotNegativeAndEachPlacementReportsItsOwn) {
    controller->SetDefaultInterstitialDelay(-5);
    controller->SetCustomInterstitialDelays("level_start", 90);
    controller->SetCustomInterstitialDelays("level_start", 45);
    EXPECT_EQ(controller->GetPlacementDelay("main"), 0);
    EXPECT_EQ(controller->GetPlacementDelay("level_start"), 45);
    controller->SetCustomInterDelayOnStart(-3);
    Start();
    EXPECT_TRUE(controller->IsInterReadyByConditions("main")) << "a negative start delay counts as 0";
}

TEST_F(Interstitials, TheStartDelayCountsFromTheLastAdsChange) {
    controller->SetCustomInterDelayOnStart(120);
    Start();
    Advance(121);
    EXPECT_TRUE(controller->IsInterReadyByConditions("main"));
    // Announcing the ads state again restarts the start delay even though ads stay on: main was
    // ready after 121 s, is refused now, and needs another 121 s.
    lm::StoreManager::OnNoAdsChanged(false);  // the store re-decides the ads state
    EXPECT_FALSE(controller->IsInterReadyByConditions("main"));
    Advance(121);
    EXPECT_TRUE(controller->IsInterReadyByConditions("main"));
}

// ---- Potential events

struct PotentialCase {
    const char* name;
    // Runs after the controller has started and before the event count is taken, so events raised
    // here are not held against the show under test.
    std::function<void(lmtest::AdsControllerTest&)> arrange;
    bool started;
    // The exact list the show may add, in order; an empty list means that the decision must not be
    // reported.
    std::vector<std::string> events;
};

// The accessors open the fixture's members to the table's lambdas, which receive the base type and
// cast back. GateAnswer returns a reference so that a row can change the gate's reply.
class Potential : public lmtest::AdsControllerTest, public ::testing::WithParamInterface<PotentialCase> {
public:
    lmtest::ScriptedAdPlatform& Platform() { return *platform; }
    engine::native::FakeConnectivity& Net() { return *net; }
    lm::AdsDefaultController& Controller() { return *controller; }
    bool& GateAnswer() { return gateAnswer; }
};

TEST_P(Potential, EachShowDecisionIsReportedOnceOrNotAtAll) {
    const PotentialCase& c = GetParam();
    Start();
    c.arrange(*this);
    // The events seen so far are skipped later by this offset, which leaves those of the one show
    // below.
    const std::size_t before = PotentialEvents().size();
    int calls = 0;
    // Starts as true so that a refusal has to write false for the check to pass.
    bool result = true;
    const bool started = controller->ShowInterstitial("level_start", [&](bool shown) {
        ++calls;
        result = shown;
    }, false);
    FrameDriver::Step();
    EXPECT_EQ(started, c.started);
    const auto all = PotentialEvents();
    EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(before), all.end()), c.events);
    if (!c.started) {
        EXPECT_EQ(calls, GateAnswer() ? 1 : 0) << "a refusal answers at once; a gate that took over answers later";
        if (calls) {
            EXPECT_FALSE(result);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Potential,
    ::testing::Values(
        PotentialCase{"Loaded",
                      [](auto& t) { static_cast<Potential&>(t).Platform().Load(AdType::Interstitial); FrameDriver::Step(); },
                      true,
                      {"inter level_start success"}},
        PotentialCase{"NotLoadedOnline", [](auto&) {}, false, {"inter level_start not_loaded"}},
        PotentialCase{"Offline",
                      [](auto& t) { static_cast<Potential&>(t).Net().SetOnline(false); },
                      false,
                      {"inter level_start no_internet"}},
        PotentialCase{"GateTookOver",
                      [](auto& t) {
                          auto& p = static_cast<Potential&>(t);
                          p.Platform().Load(AdType::Interstitial);
                          FrameDriver::Step();
                          // An ad is ready, so nothing but the gate stops this show. With false
                          // the gate says that it has taken the show over and will answer through
                          // its completion later.
                          p.GateAnswer() = false;
                      },
                      false,
                      {}},
        PotentialCase{"ConditionsRefused",
                      [](auto& t) {
                          auto& p = static_cast<Potential&>(t);
                          p.Platform().Load(AdType::Interstitial);
                          FrameDriver::Step();
                          p.Controller().SetCustomInterstitialPlaceActive("level_start", false);
                      },
                      false,
                      {}},
        PotentialCase{"ShowUnderWay",
                      [](auto& t) {
                          auto& p = static_cast<Potential&>(t);
                          p.Platform().Load(AdType::Interstitial);
                          FrameDriver::Step();
                          // This first show is reported during arrange, before the offset is
                          // taken; the second one, refused because the first is still running,
                          // must add nothing.
                          p.Controller().ShowInterstitial("main", nullptr, false);
                      },
                      false,
                      {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The platform is kept from finishing its start, so the controller has nothing to show on. The
// caller still gets its false inside the call, with no frame run.
TEST_F(Interstitials, BeforeThePlatformStartedAShowAnswersFalseAndReportsNothing) {
    platform->initAtOnce = false;
    controller->Initialize();
    std::vector<bool> results;
    EXPECT_FALSE(controller->ShowInterstitial("main", [&](bool s) { results.push_back(s); }, false));
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_TRUE(PotentialEvents().empty());
}

// ---- One callback on every path

TEST_F(Interstitials, AShownAndClosedInterstitialAnswersTrueBeforeTheClosedEvent) {
    Start();
    Load(AdType::Interstitial);
    std::vector<std::string> order;
    auto c1 = controller->OnBeforeInterstitialShow().Connect([&] { order.push_back("before"); });
    auto c2 = controller->OnAfterInterstitialShow().Connect([&] { order.push_back("after"); });
    auto c3 = controller->OnInterstitialShown().Connect([&](auto) { order.push_back("shown"); });
    auto c4 = controller->OnInterstitialClosed().Connect([&](auto) { order.push_back("closed"); });
    auto c5 = controller->OnInterstitialImpressionTracked().Connect(
        [&](auto, std::string placement) { order.push_back("impression " + placement); });
    ASSERT_TRUE(controller->ShowInterstitial("win_screen", [&](bool s) { order.push_back(s ? "true" : "false"); }, false));
    // The application already counts as hidden once the show starts, before the platform reports
    // the ad on screen.
    EXPECT_TRUE(controller->IsHideApplicationByAds());
    platform->Open(AdType::Interstitial);
    FrameDriver::Step();
    platform->Impression(AdType::Interstitial);
    FrameDriver::Step();
    EXPECT_TRUE(controller->IsInterPlaying());
    platform->Close(AdType::Interstitial);
    FrameDriver::Step();
    EXPECT_EQ(order, (std::vector<std::string>{"before", "shown", "impression win_screen", "after", "true", "closed"}));
    EXPECT_FALSE(controller->IsHideApplicationByAds());
    EXPECT_FALSE(controller->IsInterPlaying());
    // Goes past the two-second check that a show has really started; it must not add a second
    // answer to a show that did start.
    Advance(3);
    EXPECT_EQ(order.size(), 6u) << "the start check found the ad on screen";
}

// With no consent check set, the controller refuses instead of showing without one, although an ad
// is loaded.
TEST_F(Interstitials, NoGateRefusesAtOnce) {
    Start();
    Load(AdType::Interstitial);
    controller->SetCheckGoogleConsent(nullptr);
    std::vector<bool> results;
    EXPECT_FALSE(controller->ShowInterstitial("main", [&](bool s) { results.push_back(s); }, false));
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(platform->Count("show_inter"), 0);
}

// The show returns false but leaves the caller unanswered until the gate finishes. The answer is
// then false even when consent is given, because no interstitial appeared, and a repeated
// completion is ignored.
TEST_F(Interstitials, AGateThatTookOverEndsTheShowWithFalseOnce) {
    Start();
    Load(AdType::Interstitial);
    gateAnswer = false;
    std::vector<bool> results;
    EXPECT_FALSE(controller->ShowInterstitial("main", [&](bool s) { results.push_back(s); }, false));
    EXPECT_TRUE(results.empty());
    ASSERT_TRUE(gateCompletion);
    gateCompletion(true);  // consent now allows ads: still no interstitial was on screen
    gateCompletion(true);
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(platform->Count("show_inter"), 0);
}

// A show is under way from its start, before the platform has reported anything. The refused
// caller is answered at once, and the first caller's callback stays untouched for its own outcome.
TEST_F(Interstitials, AShowUnderWayRefusesTheNextWithFalse) {
    Start();
    Load(AdType::Interstitial);
    std::vector<bool> first, second;
    ASSERT_TRUE(controller->ShowInterstitial("main", [&](bool s) { first.push_back(s); }, false));
    EXPECT_FALSE(controller->ShowInterstitial("main", [&](bool s) { second.push_back(s); }, false));
    EXPECT_EQ(second, std::vector<bool>{false});
    EXPECT_TRUE(first.empty());
}

// Brackets the two-second limit at 1.9 s and 2.1 s. When no notice has come by then, the show ends
// with false and the application is no longer hidden.
TEST_F(Interstitials, NoNoticeWithinTwoSecondsAnswersFalseAndFreesTheNextShow) {
    Start();
    Load(AdType::Interstitial);
    std::vector<bool> results;
    ASSERT_TRUE(controller->ShowInterstitial("main", [&](bool s) { results.push_back(s); }, false));
    FrameDriver::RunFor(1.9);
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(controller->IsHideApplicationByAds());
    FrameDriver::RunFor(0.2);
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_FALSE(controller->IsHideApplicationByAds()) << "a platform that never closes cannot keep the app hidden";

    // The late close restarts the clock and calls nothing.
    platform->Close(AdType::Interstitial);
    FrameDriver::Step();
    EXPECT_EQ(results, std::vector<bool>{false});
    Load(AdType::Interstitial);
    // The late close counted as the end of an interstitial for pacing, although its caller was
    // told false, so a new show has to wait out the default 30 s.
    EXPECT_FALSE(controller->IsInterReadyByConditions("main"));
    Advance(31);
    std::vector<bool> next;
    EXPECT_TRUE(controller->ShowInterstitial("main", [&](bool s) { next.push_back(s); }, false));
}

TEST_F(Interstitials, ACloseWithoutAShownOrImpressionNoticeAnswersFalse) {
    Start();
    Load(AdType::Interstitial);
    std::vector<bool> results;
    ASSERT_TRUE(controller->ShowInterstitial("main", [&](bool s) { results.push_back(s); }, false));
    platform->FailShow(AdType::Interstitial);
    FrameDriver::Step();
    EXPECT_EQ(results, std::vector<bool>{false});
    // Runs past the two-second check to prove that the close cancelled it; otherwise the caller
    // would be answered twice.
    FrameDriver::RunFor(3);
    EXPECT_EQ(results, std::vector<bool>{false}) << "the start check was cancelled";
    EXPECT_FALSE(controller->IsHideApplicationByAds());
}

// A platform whose show reports no start and never closes.
class SilentPlatform : public lmtest::ScriptedAdPlatform {
public:
    // Returns without keeping or calling the close callback, so the controller cannot wait for a
    // close and has to end the show from the return value.
    bool ShowInterstitial(const std::string&, std::function<void()>) override { return false; }
    bool ShowRewardedVideo(const std::string&, std::function<void()>, std::function<void()>) override { return false; }
};

TEST_F(Interstitials, APlatformThatRefusesWithoutItsCloseEndsTheShowAtOnce) {
    engine::Object* obj = engine::Object::Create("Silent");
    auto* silent = obj->AddComponent<SilentPlatform>();
    // A controller is tied to the platform passed to its constructor, so this test builds its own
    // and repeats the start by hand, with a gate that lets each show through.
    lm::AdsDefaultController c(silent);
    c.SetCheckGoogleConsent([](std::function<void(bool)>) { return true; });
    c.Initialize();
    c.ActivateAds();
    silent->Load(AdType::Interstitial);
    silent->Load(AdType::Rewarded);
    FrameDriver::Step();
    std::vector<std::string> results;
    // Returns true although the platform refused: the result says that the controller took the
    // show on, while the callback says whether an ad appeared. Callers must go by the callback.
    EXPECT_TRUE(c.ShowInterstitial("main", [&](bool s) { results.push_back(s ? "true" : "false"); }, false));
    c.ShowRewarded("reward", [&](lm::RewardResult r) { results.push_back(std::string(engine::EnumName(r))); });
    // Both answers are in before a frame has run. The rewarded show could be tried straight away
    // because the failed interstitial had already ended.
    EXPECT_EQ(results, (std::vector<std::string>{"false", "Canceled"}));
    EXPECT_FALSE(c.IsHideApplicationByAds());
    FrameDriver::RunFor(3);
    EXPECT_EQ(results.size(), 2u);
}

class Popup : public lm::IAdsInterstitialPopup {
public:
    // Hands out the event itself, so the test can close the popup by raising it.
    engine::Event<>& OnClosed() override { return closed; }
    engine::Event<> closed;
};

// The last argument asks for the popup. The show is accepted at once, but the platform is not
// called until the popup reports its close.
TEST_F(Interstitials, APopupBeforeTheInterstitialHoldsItsStart) {
    Start();
    Load(AdType::Interstitial);
    auto popup = std::make_shared<Popup>();
    controller->SetBeforeInterPopupShower([popup] { return popup; });
    ASSERT_TRUE(controller->ShowInterstitial("main", nullptr, true));
    EXPECT_EQ(platform->Count("show_inter"), 0);
    popup->closed();
    // A repeated close must not start a second interstitial, so the controller has to react to the
    // first one alone.
    popup->closed();
    EXPECT_EQ(platform->Count("show_inter"), 1) << "started once, when the popup closed";
}

}  // namespace
