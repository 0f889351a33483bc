// The static ads facade: answers and one callback per show before any
// controller, the platform chosen from its configuration asset, forwarding to
// the controller and the relay of its events.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/Resources.h"
#include "engine/native/fake/FakeConnectivity.h"
#include "monetisation/ads/AdsDefaultController.h"
#include "monetisation/ads/AdsManager.h"
#include "monetisation/ads/AdsRemoteKey.h"
#include "monetisation/ads/mockup/MockupAdsPlatform.h"
#include "services/remoteconfig/RemoteConfigManager.h"
#include "../../services/remoteconfig/FakeRemoteConfigService.h"
#include "support/ConsentState.h"
#include "support/FakeAdsController.h"
#include "support/FrameDriver.h"
#include "support/LogCapture.h"

namespace {
using lm::AdsManager;
using lm::RewardResult;

// The facade is static, so these answers hold only while nothing in the process has called
// SetController. Queries must give false, zero or empty text, and a show must still call back, so
// that a caller waiting for the end of an ad is not left hanging.
TEST(AdsManagerBeforeController, AnswersFalseAndEndsEveryShowAtOnce) {
    lmtest::LogCapture log;
    EXPECT_FALSE(AdsManager::IsInited());
    EXPECT_FALSE(AdsManager::IsBannerEnabled());
    EXPECT_FALSE(AdsManager::IsAdsRequested());
    EXPECT_FALSE(AdsManager::IsHideApplicationByAds());
    EXPECT_FALSE(AdsManager::IsRewardedReady());
    EXPECT_FALSE(AdsManager::IsInterstitialReady("main"));
    EXPECT_EQ(AdsManager::CurrentInterstitialPlacement(), "");
    EXPECT_EQ(AdsManager::GetPlacementDelay("main"), 0);
    EXPECT_FLOAT_EQ(AdsManager::GetBannerHeight(1920), 0.0f);

    std::vector<std::string> results;
    // The refusal is told twice, by the return value and by the callback.
    EXPECT_FALSE(AdsManager::ShowInterstitial("main", [&](bool s) { results.push_back(s ? "true" : "false"); }));
    AdsManager::ShowRewarded("p", [&](RewardResult r) { results.push_back(std::string(engine::EnumName(r))); });
    AdsManager::ShowRewardedOrInter("p", [&](RewardResult r) { results.push_back(std::string(engine::EnumName(r))); });
    // No frame has run, so each callback must have come from within its call, in the order of the
    // calls.
    EXPECT_EQ(results, (std::vector<std::string>{"false", "DisabledVideo", "DisabledVideo"}));
    AdsManager::ShowInterstitial("main", nullptr);  // an absent callback is allowed

    // Switches do nothing; settings are dropped with a line that names them.
    AdsManager::SetWindowsHidden(true);
    AdsManager::ActivateAds();
    AdsManager::SetConsentState(true);
    AdsManager::SetDisableAdsForTime(lm::DateTime::Now().AddHours(1));
    // Dropping a switch must leave no line in the log, unlike dropping a setting.
    EXPECT_EQ(log.Count({"SetWindowsHidden"}), 0);
    AdsManager::SetDefaultInterstitialDelay(10);
    // Exactly one line, with the facade, the lost setting and the reason in it.
    EXPECT_EQ(log.Count({"[AdsManager]", "SetDefaultInterstitialDelay", "before SetController"}), 1);
}

// The signals belong to the facade, not to a controller, so a handler can connect before there is
// one. SetController then joins the controller's signals to them.
TEST(AdsManagerBeforeController, HandlersSubscribedEarlyHearTheLaterController) {
    std::vector<std::string> heard;
    auto c1 = AdsManager::OnInterstitialClosed.Connect([&](std::shared_ptr<lm::AdInfo> r) {
        // The record may be null, so the handler checks it before reading the name.
        heard.push_back("closed " + (r ? r->NetworkName() : std::string("none")));
    });
    auto c2 = AdsManager::OnBannerEnableChange.Connect([&](bool on) { heard.push_back(on ? "banner on" : "banner off"); });
    auto c3 = AdsManager::OnRewardedImpressionTracked.Connect(
        [&](std::shared_ptr<lm::AdInfo>, std::string placement) { heard.push_back("impression " + placement); });
    auto fake = std::make_shared<lmtest::FakeAdsController>();
    AdsManager::SetController(fake);
    auto record = std::make_shared<lm::AdInfo>();
    record->SetNetworkName("net");
    fake->interClosed(record);
    fake->bannerEnableChange(false);
    // A null record must pass through the relay with its placement intact.
    fake->rewardedImpression(nullptr, "double");
    EXPECT_EQ(heard, (std::vector<std::string>{"closed net", "banner off", "impression double"}));

    // A second controller replaces the relays of the first.
    auto second = std::make_shared<lmtest::FakeAdsController>();
    AdsManager::SetController(second);
    // The old controller still sends its signal, but nobody must hear it. The last entry would
    // read banner on either way, so the count is what tells: three from before and one from the
    // second controller make 4.
    fake->bannerEnableChange(true);
    second->bannerEnableChange(true);
    EXPECT_EQ(heard.back(), "banner on");
    EXPECT_EQ(heard.size(), 4u);
    EXPECT_EQ(AdsManager::GetController<lmtest::FakeAdsController>(), second.get());
    // Asking for a type the controller does not have gives null, not a wrong cast.
    EXPECT_EQ(AdsManager::GetController<lm::AdsDefaultController>(), nullptr);
}

// The fake writes down each call as text, so one table can check both the name and the arguments
// that arrive.
TEST(AdsManagerForwarding, EveryOperationReachesTheController) {
    auto fake = std::make_shared<lmtest::FakeAdsController>();
    AdsManager::SetController(fake);
    // Set apart from the answers given with no controller, 0 and false, so the checks at the end
    // show that the queries are forwarded.
    fake->bannerHeight = 77;
    fake->hidingApp = true;
    fake->bannerEnabled = false;
    // A call on the facade and the one line the fake must record for it.
    struct Op {
        std::function<void()> call;
        std::string recorded;
    };
    // The recorded text uses the controller's own names, which can differ: SetInterAlwaysLoad
    // arrives as SetInterLoadAlways. Null callbacks and getters are passed on here too, and must
    // reach the controller like other values.
    const std::vector<Op> ops = {
        {[] { AdsManager::ActivateAds(); }, "ActivateAds"},
        {[] { AdsManager::SetConsentState(false); }, "SetConsentState false"},
        {[] { AdsManager::SetCheckGoogleConsent(nullptr); }, "SetCheckGoogleConsent"},
        {[] { AdsManager::SetInterAlwaysLoad(true); }, "SetInterLoadAlways true"},
        {[] { AdsManager::SetDefaultInterstitialDelay(45); }, "SetDefaultInterstitialDelay 45"},
        {[] { AdsManager::SetAfterRewardInterDelay(60); }, "SetAfterRewardInterDelay 60"},
        {[] { AdsManager::SetRewardResetInterDelay(true); }, "SetRewardResetInterDelay true"},
        {[] { AdsManager::SetExpireInterstitialTime(100); }, "SetExpireInterstitialTime 100"},
        {[] { AdsManager::SetExpireRewardTime(200); }, "SetExpireRewardTime 200"},
        {[] { AdsManager::SetCustomInterDelayOnStart(120); }, "SetCustomInterDelayOnStart 120"},
        {[] { AdsManager::SetCustomInterstitialDelays("level_start", 90); }, "SetCustomInterstitialDelays level_start 90"},
        {[] { AdsManager::SetCustomInterstitialPlaceActive("main", false); }, "SetCustomInterstitialPlaceActive main false"},
        {[] { AdsManager::SetCustomStartInterCheckGetter([] { return true; }); }, "SetCustomStartInterCheckGetter"},
        {[] { AdsManager::SetCustomRewardOrInterCondition(nullptr); }, "SetCustomRewardOrInterCondition"},
        {[] { AdsManager::SetBeforeInterPopupShower(nullptr); }, "SetBeforeInterPopupShower"},
        {[] { AdsManager::SetBannerActive(true); }, "SetBannerActive true"},
        {[] { AdsManager::SetBannerBackground({1, 1, 1, 1}); }, "SetBannerBackground"},
        {[] { AdsManager::SetWindowsHidden(false); }, "SetWindowsHidden false"},
        {[] { AdsManager::SetDisableAdsForTime(lm::DateTime::Now()); }, "SetDisableAdsForTime"},
        {[] { AdsManager::ShowInterstitial("win_screen", nullptr, false); }, "ShowInterstitial win_screen"},
        {[] { AdsManager::ShowRewarded("double", nullptr); }, "ShowRewarded double"},
        {[] { AdsManager::ShowRewardedOrInter("gift", nullptr); }, "ShowRewardedOrInter gift"},
    };
    for (const Op& op : ops) {
        // Cleared before each call, so equality with a list of one proves that the operation
        // reached the controller once and caused no other call.
        fake->calls.clear();
        op.call();
        EXPECT_EQ(fake->calls, std::vector<std::string>{op.recorded});
    }
    EXPECT_FLOAT_EQ(AdsManager::GetBannerHeight(1920), 77.0f);
    EXPECT_TRUE(AdsManager::IsHideApplicationByAds());
    EXPECT_FALSE(AdsManager::IsBannerEnabled());
    fake->inited = false;
    // The controller now says yes to the banner but is not inited, so the facade has to combine
    // the two answers.
    fake->bannerEnabled = true;
    EXPECT_FALSE(AdsManager::IsBannerEnabled()) << "only once ads are inited";
}

TEST(AdsManagerDefault, TheShippedAssetChoosesTheMockupAndTheDefaultControllerStartsWithInitialize) {
    lmtest::StoreOutsideConsentRegion();
    auto net = std::make_shared<engine::native::FakeConnectivity>();
    engine::native::SetConnectivity(net);
    lm::MockupAdsPlatform::RegisterTemplates();
    ASSERT_NE(dynamic_cast<lm::MockupAdsPlatform*>(AdsManager::Platform()), nullptr);
    EXPECT_EQ(AdsManager::Platform()->Name(), "Mockup");
    // The platform is made once, and later calls return the same object.
    EXPECT_EQ(AdsManager::Platform(), AdsManager::Platform());

    // Registered before Initialize, which also brings up the ads remote configuration, as checked
    // below.
    lm::RemoteConfigServices::Register(std::make_shared<lmtest::FakeRemoteConfigService>(), nullptr);
    std::vector<std::string> heard;
    // Connected before the controller exists; the signal must still arrive, and only once.
    auto c1 = AdsManager::OnInited.Connect([&] { heard.push_back("inited"); });
    // With no argument the facade builds the default controller over the chosen platform, but does
    // not start it.
    AdsManager::SetController();
    ASSERT_NE(AdsManager::GetController<lm::AdsDefaultController>(), nullptr);
    EXPECT_FALSE(AdsManager::IsInited());
    AdsManager::Initialize();
    // True straight after the call: the mock-up completes its start without waiting for a frame.
    EXPECT_TRUE(AdsManager::IsInited());
    EXPECT_EQ(heard, std::vector<std::string>{"inited"});
    EXPECT_TRUE(lm::RemoteConfigManager<lm::AdsRemoteKey>::IsInitialized());
    EXPECT_FALSE(AdsManager::IsBannerEnabled() && AdsManager::IsAdsRequested()) << "not activated yet";
    // Initialize alone requests no ads; it takes this call to do so.
    AdsManager::ActivateAds();
    EXPECT_TRUE(AdsManager::IsAdsRequested());
    EXPECT_TRUE(AdsManager::IsBannerEnabled());
}

TEST(AdsManagerDefault, AnUnknownPlatformNameLogsAndTakesTheMockup) {
    lmtest::LogCapture log;
    // Replaces the asset in memory. This has to come before the first call of Platform, whose
    // choice is kept from then on.
    engine::Resources::SetOverrides(engine::Json{{"AdsPlatform", {{"platform", "Nonesuch"}}}});
    ASSERT_NE(dynamic_cast<lm::MockupAdsPlatform*>(AdsManager::Platform()), nullptr);
    // The wrong name is logged once, together with the platform taken in its place.
    EXPECT_EQ(log.Count({"[AdsManager]", "Nonesuch", "mock-up"}), 1);
}

}  // namespace
