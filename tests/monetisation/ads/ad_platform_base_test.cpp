// The ad platform base driven by frames and the wall clock: the one platform
// object, throttled requests, offline and failed-load retries, expiry and its
// re-arming on resume, and the order of a show's callbacks and events.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/native/fake/FakeConnectivity.h"
#include "runtime/MainTimer.h"
#include "support/FakeAdsController.h"
#include "support/FrameDriver.h"
#include "support/ScriptedAdPlatform.h"

namespace {
using lm::AdType;
using lmtest::FrameDriver;
using lmtest::ScriptedAdPlatform;

// Fixture with a scripted platform already initialised and one frame run. Tests play the ad
// network by calling Load, Open, Close or FailLoad on the platform, then run a frame so that what
// those calls posted is delivered, and read the outcome from Count, which tallies calls by name.
class AdPlatformBase : public ::testing::Test {
protected:
    void SetUp() override {
        engine::native::SetConnectivity(net);
        // A fixed start time makes each run see the same clock, so elapsed times depend on what
        // the test advances and not on the machine.
        FrameDriver::SetClock(std::chrono::system_clock::from_time_t(1'750'000'000));
        platform = ScriptedAdPlatform::CreatePlatform();
        platform->SetController(&controller);
        platform->Initialize();
        FrameDriver::Step();
    }
    // Moves the wall clock first and then runs a single frame, so that frame already sees the new
    // time. A long jump is still one frame: Advance(120) does not give a repeating timer 120
    // seconds' worth of frames.
    void Advance(double seconds) {
        FrameDriver::AdvanceClock(seconds);
        FrameDriver::Step();
    }

    std::shared_ptr<engine::native::FakeConnectivity> net = std::make_shared<engine::native::FakeConnectivity>();
    lmtest::FakeAdsController controller;
    // Not owned here: the platform is a component of an engine object, and destroying that object
    // leaves this pointer dangling.
    ScriptedAdPlatform* platform = nullptr;
};

// A second CreatePlatform hands back the same object and a second Initialize does not start the
// network again. Once the object is destroyed the instance is forgotten, so the next
// CreatePlatform builds a fresh platform that has not been initialised.
TEST_F(AdPlatformBase, OnePersistentPlatformPerClassStartedOnce) {
    EXPECT_EQ(ScriptedAdPlatform::CreatePlatform(), platform);
    EXPECT_EQ(platform->GetObject().Name(), "ScriptedAdPlatform");
    EXPECT_TRUE(platform->GetObject().GetScene()->IsPersistent());
    platform->Initialize();
    EXPECT_EQ(platform->Count("init"), 1);
    EXPECT_TRUE(platform->InitStarted());
    EXPECT_TRUE(platform->Inited());

    // The instance is checked after a frame has run. From then on platform points at a destroyed
    // object, which is why the rest of the test works through again.
    engine::Object::Destroy(&platform->GetObject());
    FrameDriver::Step();
    EXPECT_EQ(ScriptedAdPlatform::Instance(), nullptr);
    ScriptedAdPlatform* again = ScriptedAdPlatform::CreatePlatform();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(ScriptedAdPlatform::Instance(), again);
    EXPECT_FALSE(again->InitStarted());
}

class RequestThrottle : public AdPlatformBase, public ::testing::WithParamInterface<int> {};

// With a timeout of 10 the second ask comes at 10 s and is dropped, and the third at 10.5 s goes
// out. The limit is strict, so a comparison that let equality through would fail the second check.
TEST_P(RequestThrottle, ARepeatWaitsMoreThanTheTimeoutUnlessAnAdLoads) {
    platform->maxRequestTimeout = GetParam();
    const double timeout = GetParam();
    platform->RequestInterstitial();
    EXPECT_EQ(platform->Count("request_inter"), 1) << "the first request goes out at once";
    Advance(timeout);
    platform->RequestInterstitial();
    EXPECT_EQ(platform->Count("request_inter"), 1) << "exactly the timeout is not more than it";
    Advance(0.5);
    platform->RequestInterstitial();
    EXPECT_EQ(platform->Count("request_inter"), 2);

    platform->Load(AdType::Interstitial);
    // Waits past the timeout once more, so the throttle can no longer be what holds the request
    // back and the loaded ad must be.
    Advance(timeout + 1);
    platform->RequestInterstitial();
    EXPECT_EQ(platform->Count("request_inter"), 2) << "nothing is asked while an ad is loaded";
}

INSTANTIATE_TEST_SUITE_P(NetworkAndMediator, RequestThrottle, ::testing::Values(10, 20));

// Seconds from the first request to each retry while the device stays offline.
std::vector<double> OfflineRetryTimes(ScriptedAdPlatform& platform, bool rewarded, double until) {
    // Runs one frame per 0.1 s and notes the time whenever the attempt counter differs from the
    // last frame. A retry is thus seen up to about a step late, and two attempts within one frame
    // would be noted as one. The counter is read before the loop so that earlier attempts are left
    // out.
    std::vector<double> fired;
    auto attempts = [&] { return rewarded ? platform.RewardedAttempts() : platform.InterstitialAttempts(); };
    int seen = attempts();
    for (double t = 0.1; t <= until; t += 0.1) {
        FrameDriver::AdvanceClock(0.1);
        FrameDriver::Step();
        if (attempts() != seen) {
            seen = attempts();
            fired.push_back(t);
        }
    }
    return fired;
}

class OfflineRetry : public AdPlatformBase, public ::testing::WithParamInterface<AdType> {
protected:
    bool Rewarded() const { return GetParam() == AdType::Rewarded; }
    void Request() { Rewarded() ? platform->RequestRewardedVideo() : platform->RequestInterstitial(); }
    int Requests() const { return platform->Count(Rewarded() ? "request_rewarded" : "request_inter"); }
};

// Attempts are counted apart from requests: the retry timer keeps firing offline, but no request
// is made. The delays add up to 5 + 15 + 45 + 45 = 110 s, so a window of 112 s holds exactly four
// retries, the next being due near 155 s.
TEST_P(OfflineRetry, OfflineRequestsRetryAfter5Then15ThenEvery45SecondsUntilALoad) {
    net->SetOnline(false);
    Request();
    const auto fired = OfflineRetryTimes(*platform, Rewarded(), 112);
    ASSERT_EQ(fired.size(), 4u);
    const double expected[] = {5, 15, 45, 45};
    double last = 0;
    for (std::size_t i = 0; i < fired.size(); ++i) {
        // Gaps are measured from the previous retry and not from the first request. The small
        // lower tolerance absorbs the rounding from adding 0.1 repeatedly; the upper one allows
        // for two frames of lateness.
        EXPECT_GE(fired[i] - last, expected[i] - 1e-6) << "retry " << i;
        EXPECT_LE(fired[i] - last, expected[i] + 0.25) << "retry " << i;
        last = fired[i];
    }
    EXPECT_EQ(Requests(), 0) << "nothing reaches the network offline";

    // Back online the pending retry asks the network; its load resets the schedule.
    net->SetOnline(true);
    // The loop stopped at 112 s, so another 46 s reaches 158 s, past the retry due near 155 s.
    Advance(46);
    EXPECT_EQ(Requests(), 1);
    platform->Load(GetParam());
    FrameDriver::Step();
    // Expiring the ad takes it away again; while it counted as loaded, the next request would be
    // dropped and no retry would be scheduled.
    Rewarded() ? platform->SetRewardedVideoExpired() : platform->SetInterstitialExpired();
    net->SetOnline(false);
    Request();
    net->SetOnline(true);
    // Brackets the first delay: nothing new at 4.8 s, one more request at 5.2 s. Had the load not
    // reset the schedule, the wait would still be 45 s.
    Advance(4.8);
    EXPECT_EQ(Requests(), 1);
    Advance(0.4);
    EXPECT_EQ(Requests(), 2) << "5 s after a load the first delay applies again";
}

TEST_P(OfflineRetry, AFailedLoadRetriesOnAnIndependentPlatformOnly) {
    Request();
    platform->FailLoad(GetParam());
    int failed = 0;
    // Connected after FailLoad and still notified, because the failure event is raised on the next
    // frame and not inside the call.
    auto c = (Rewarded() ? platform->OnRewardedLoadFailed() : platform->OnInterstitialLoadFailed()).Connect([&] {
        ++failed;
    });
    FrameDriver::Step();
    EXPECT_EQ(failed, 1);
    Advance(5.2);
    EXPECT_EQ(Requests(), 2) << "the retry after 5 s";

    // Both causes of a retry, a failed load and an offline request, are set off on the dependent
    // platform. The 120 s jump is longer than the longest delay of 45 s, so a timer left running
    // would show up as a third request.
    platform->SetDependencyState(lm::AdPlatformDependencyState::Dependent);
    platform->FailLoad(GetParam());
    net->SetOnline(false);
    Request();
    net->SetOnline(true);
    Advance(120);
    EXPECT_EQ(Requests(), 2) << "a dependent platform leaves retries to its mediator";
    // Looks the timer up by its key, a prefix for the ad type plus the platform's name. If the key
    // format changes in the platform, this check would pass without testing anything, so keep the
    // two in step.
    EXPECT_FALSE(lm::MainTimer::ExistSubscription((Rewarded() ? "rewarded_request_" : "inter_request_") +
                                                  platform->name));
}

INSTANTIATE_TEST_SUITE_P(Types, OfflineRetry, ::testing::Values(AdType::Interstitial, AdType::Rewarded),
                         [](const auto& info) { return std::string(engine::EnumName(info.param)); });

class Expiry : public AdPlatformBase, public ::testing::WithParamInterface<AdType> {
protected:
    bool Rewarded() const { return GetParam() == AdType::Rewarded; }
    // The 3600 s lifetime and the listener are set before the ad loads, so the tests count the
    // lifetime from the end of this set-up.
    void SetUp() override {
        AdPlatformBase::SetUp();
        Rewarded() ? platform->SetRewardedVideoExpirationTime(3600) : platform->SetInterstitialExpirationTime(3600);
        _expired = (Rewarded() ? platform->OnRewardedExpired() : platform->OnInterstitialExpired())
                       .Connect([this](std::shared_ptr<lm::AdInfo> record) { expired.push_back(record != nullptr); });
        platform->Load(GetParam());
        FrameDriver::Step();
    }
    bool Loaded() { return platform->IsLoadedNow(GetParam()); }
    std::vector<bool> expired;  // whether each expiry carried a record

private:
    engine::Connection _expired;
};

// Asks one second before and one second after the 3600 s limit. The single false in the list
// proves two things: the event came once, and it carried a null record that listeners must be
// ready for.
TEST_P(Expiry, ALoadedAdExpiresAfterItsLifetimeWithoutARecord) {
    Advance(3599);
    EXPECT_TRUE(Loaded());
    Advance(2);
    EXPECT_FALSE(Loaded());
    EXPECT_EQ(expired, std::vector<bool>{false});
}

// The ad is opened before its lifetime ends, so at 3601 s it stays loaded and no expiry is
// reported.
TEST_P(Expiry, TheAlarmLeavesAnAdOnScreenAlone) {
    platform->Open(GetParam());
    FrameDriver::Step();
    Advance(3601);
    EXPECT_TRUE(Loaded());
    EXPECT_TRUE(expired.empty());
}

// The first alarm would have been due at 3600 s, but the resume at 3000 s moves it to 6600 s. The
// ad is still there at 3601 s and gone at 6601 s, and the count of one shows that the old alarm
// did not fire as well.
TEST_P(Expiry, AResumeRestartsTheLifetime) {
    Advance(3000);
    FrameDriver::Background(0);
    FrameDriver::Step();
    Advance(601);
    EXPECT_TRUE(Loaded()) << "3601 s after the load, 601 s after the resume";
    Advance(3000);
    EXPECT_FALSE(Loaded()) << "past 3600 s after the resume";
    EXPECT_EQ(expired.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Types, Expiry, ::testing::Values(AdType::Interstitial, AdType::Rewarded),
                         [](const auto& info) { return std::string(engine::EnumName(info.param)); });

// The reward callback must run before the close callback, so that a caller deciding on close
// already knows whether the player earned it. The event for other listeners follows last.
TEST_F(AdPlatformBase, RewardThenCloseThenTheClosedEventEachOnce) {
    platform->Load(AdType::Rewarded);
    FrameDriver::Step();
    std::vector<std::string> order;
    auto closed = platform->OnRewardedClosed().Connect([&](std::shared_ptr<lm::AdInfo> record) {
        order.push_back(record ? "closed " + record->NetworkName() : "closed without record");
    });
    ASSERT_TRUE(platform->ShowRewardedVideo("double", [&] { order.push_back("close"); },
                                            [&] { order.push_back("reward"); }));
    EXPECT_EQ(platform->Count("show_rewarded"), 1);
    platform->Open(AdType::Rewarded);
    platform->Reward();
    platform->Close(AdType::Rewarded, ScriptedAdPlatform::Record("net"));
    EXPECT_TRUE(order.empty()) << "the handlers post what they raise";
    FrameDriver::Step();
    EXPECT_EQ(order, (std::vector<std::string>{"reward", "close", "closed net"}));

    // The show's callbacks are used up by the first close, so a repeated notice adds one entry,
    // the event, and the player is not rewarded twice. Close without a record argument reports the
    // network name "scripted".
    platform->Reward();
    platform->Close(AdType::Rewarded);
    FrameDriver::Step();
    EXPECT_EQ(order.size(), 4u) << "a second notice raises only the event: " << order.back();
    EXPECT_EQ(order.back(), "closed scripted");
    EXPECT_EQ(platform->Count("request_rewarded"), 1) << "the close asks for the next ad; the repeat is throttled";
}

// One reason for refusal per row: where the type is switched off, an ad is loaded, so the missing
// ad cannot be what refuses the show.
struct RefusedShow {
    const char* name;
    AdType type;
    bool loaded;
    bool switchedOff;
};

class ShowRefusal : public AdPlatformBase, public ::testing::WithParamInterface<RefusedShow> {};

// The close is counted with no frame run after the show, so the callback must be called inside the
// refused call itself. Both show counters are added up to catch a start of the wrong type too.
TEST_P(ShowRefusal, EndsAtOnceThroughTheCallersClose) {
    const RefusedShow& c = GetParam();
    if (c.loaded) {
        platform->Load(c.type);
        FrameDriver::Step();
    }
    (c.type == AdType::Interstitial ? controller.interEnabled : controller.rewardEnabled) = !c.switchedOff;
    int closes = 0;
    const bool started = c.type == AdType::Interstitial
                             ? platform->ShowInterstitial("p", [&] { ++closes; })
                             : platform->ShowRewardedVideo("p", [&] { ++closes; }, [] {});
    EXPECT_FALSE(started);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(platform->Count("show_inter") + platform->Count("show_rewarded"), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, ShowRefusal,
                         ::testing::Values(RefusedShow{"InterNotLoaded", AdType::Interstitial, false, false},
                                           RefusedShow{"InterSwitchedOff", AdType::Interstitial, true, true},
                                           RefusedShow{"RewardedNotLoaded", AdType::Rewarded, false, false},
                                           RefusedShow{"RewardedSwitchedOff", AdType::Rewarded, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdPlatformBase, AShowWhileOneIsOnScreenIsRefusedThroughTheNewCallersClose) {
    for (AdType type : {AdType::Interstitial, AdType::Rewarded}) {
        SCOPED_TRACE(engine::EnumName(type));
        platform->Load(type);
        FrameDriver::Step();
        int first = 0, second = 0;
        // The parameter is a reference, so the stored callbacks count into first and second, which
        // live to the end of the loop pass. Taken by value, it would be gone by the time the close
        // arrives.
        auto show = [&](int& closes) {
            return type == AdType::Interstitial ? platform->ShowInterstitial("p", [&closes] { ++closes; })
                                                : platform->ShowRewardedVideo("p", [&closes] { ++closes; }, [] {});
        };
        ASSERT_TRUE(show(first));
        platform->Open(type);
        // Without this second ad the refusal below could come from having nothing loaded instead
        // of from the show on screen.
        platform->Load(type);  // the next ad arrives while the first is on screen
        FrameDriver::Step();
        EXPECT_FALSE(show(second));
        EXPECT_EQ(second, 1);
        platform->Close(type);
        FrameDriver::Step();
        EXPECT_EQ(first, 1) << "the running show keeps its own close";
        EXPECT_EQ(second, 1);
    }
}

// A show that starts and then fails runs the caller's close first and the closed event second,
// with a null record. Afterwards the ad counts as neither loaded nor shown.
TEST_F(AdPlatformBase, FailedShowsEndThroughTheCloseAndAClosedEventWithoutRecord) {
    for (AdType type : {AdType::Interstitial, AdType::Rewarded}) {
        SCOPED_TRACE(engine::EnumName(type));
        const bool rewarded = type == AdType::Rewarded;
        // Count runs over the whole test, so the check at the end compares with this value to see
        // the requests of this pass alone.
        const int requestsBefore = platform->Count(rewarded ? "request_rewarded" : "request_inter");
        platform->Load(type);
        FrameDriver::Step();
        std::vector<std::string> order;
        auto closed = (rewarded ? platform->OnRewardedClosed() : platform->OnInterstitialClosed())
                          .Connect([&](std::shared_ptr<lm::AdInfo> r) { order.push_back(r ? "record" : "none"); });
        const bool started = rewarded ? platform->ShowRewardedVideo("p", [&] { order.push_back("close"); }, [] {})
                                      : platform->ShowInterstitial("p", [&] { order.push_back("close"); });
        ASSERT_TRUE(started);
        platform->FailShow(type);
        FrameDriver::Step();
        EXPECT_EQ(order, (std::vector<std::string>{"close", "none"}));
        EXPECT_FALSE(platform->IsLoadedNow(type));
        EXPECT_FALSE(platform->IsShownNow(type));
        // The interstitial schedules nothing; the rewarded video retries after 5 s.
        Advance(5.2);
        EXPECT_EQ(platform->Count(rewarded ? "request_rewarded" : "request_inter") - requestsBefore, rewarded ? 1 : 0);
    }
}

}  // namespace
