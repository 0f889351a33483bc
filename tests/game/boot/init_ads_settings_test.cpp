// The boot's ads settings against remote values: the first-session check,
// the pacing values, the banner switch, the music under full-screen ads, and
// the consent state the networks get for each outcome of the consent step.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/ScenePath.h"
#include "engine/io/Resources.h"
#include "engine/json/Json.h"
#include "engine/sdk/ConsentSdk.h"
#include "engine/native/fake/FakeConnectivity.h"
#include "engine/native/fake/FakeDisplayMetrics.h"
#include "game/AppData.h"
#include "game/GameTestSupport.h"
#include "game/ads/LettermazeAdsController.h"
#include "game/boot/InitializeInstaller.h"
#include "monetisation/ads/AdsManager.h"
#include "monetisation/ads/mockup/MockupAdsPlatform.h"
#include "monetisation/consent/KolbrinLegal.h"
#include "runtime/NetworkConnectionChecker.h"
#include "runtime/SessionManager.h"
#include "services/analytics/AnalyticsManager.h"
#include "support/ConsentState.h"
#include "support/FrameDriver.h"
#include "support/ScriptedAdPlatform.h"
#include "ui/audio/AudioManagerHelper.h"

namespace {
using Client::InitializeInstaller;
using lm::AdsManager;
using lmtest::FrameDriver;

// The fixture keeps net and service as members so a test can still change them after the boot has
// taken them: net is handed over in SetUp, and a test may cut the connection later through the
// same object.
class InitAdsSettings : public ::testing::Test {
protected:
    void SetUp() override {
        engine::native::SetConnectivity(net);
        engine::native::SetDisplayMetrics(std::make_shared<engine::native::FakeDisplayMetrics>());
        lm::MockupAdsPlatform::RegisterTemplates();
        // PreInitialize comes before Initialize, and both run before a test creates a controller,
        // so analytics is up when the ads code starts.
        lm::AnalyticsManager::PreInitialize(lm::AnalyticPlatforms::Engine, lm::AnalyticPlatforms::Engine);
        lm::AnalyticsManager::Initialize();
    }
    // The boot's order: the controller, remote configuration, the settings;
    // a player outside the consent region, so ads start when asked.
    Client::Scripts::Ads::LettermazeAdsController& Boot(lmtest::FakeRemoteConfigService::Values values) {
        lmtest::StoreOutsideConsentRegion();
        auto& controller = InitializeInstaller::CreateAdsController();
        // The returned service is kept in the fixture, so it stays alive until the test ends and
        // not just until Boot returns.
        service = lmtest::StartGameRemote(std::move(values));
        AdsManager::Initialize();
        // One frame passes after ads start and another after the settings run, so work put off to
        // the next frame is done before the test looks at the controller.
        FrameDriver::Step();
        InitializeInstaller::InitAdsSettings();
        FrameDriver::Step();
        return controller;
    }

    std::shared_ptr<engine::native::FakeConnectivity> net = std::make_shared<engine::native::FakeConnectivity>();
    std::shared_ptr<lmtest::FakeRemoteConfigService> service;
};

// With inter_start at 2, a first session refuses interstitials after 0 and 1 ended levels and
// allows them from 2 on. The limit itself counts as enough, so the cases sit on both sides of it.
TEST_F(InitAdsSettings, TheFirstSessionWaitsForTheLevelsOfInterStart) {
    lm::SessionManager::SetSessionNumber(1);
    auto& controller = Boot({{"inter_start", "2"}});
    ASSERT_TRUE(controller.IsInited());
    ASSERT_TRUE(lm::SessionManager::IsThisFirstSession());
    struct Case {
        int levels;
        bool allowed;
    };
    for (const Case c : {Case{0, false}, Case{1, false}, Case{2, true}, Case{5, true}}) {
        SCOPED_TRACE(c.levels);
        Client::AppData::SetClassicGamesEnded(c.levels);
        EXPECT_EQ(controller.IsInterReadyByConditions("level_start"), c.allowed);
    }
    // From the second session on the check always passes.
    Client::AppData::SetClassicGamesEnded(0);
    // The level count is back at 0, which was refused a moment ago, so the pass below can come
    // from the session number alone.
    lm::SessionManager::SetSessionNumber(2);
    EXPECT_TRUE(controller.IsInterReadyByConditions("level_start"));
}

TEST_F(InitAdsSettings, PacingAndTheBannerFollowTheRemoteValues) {
    auto& controller = Boot({{"inter_delay", "75"},
                             {"days_of_special_inter_delay", "0"},
                             {"ads_on_banners", "0"},
                             {"ad_inter_placements_off", "settings_close"}});
    // The remote values arrive as text, and "75" must come back as the number 75 for a placement
    // that has no entry of its own in the map. The special delay is set to last zero days here.
    EXPECT_EQ(controller.GetPlacementDelay("main"), 75);
    EXPECT_TRUE(controller.IsInterLoadAlways());
    // Two switches are told apart: the controller is ready for a banner because the settings have
    // run, while ads_on_banners at "0" makes the remote override false. As a result no banner
    // object is found in the scene, although ads themselves were requested.
    EXPECT_TRUE(controller.IsReadyToShowBanner());
    EXPECT_FALSE(controller.OverrideRemoteBannerEnable());
    EXPECT_EQ(engine::ScenePath::Find("MockupAdsCanvas/MockupAdsBanner"), nullptr) << "the banner is not wished for";
    EXPECT_TRUE(controller.IsAdsRequested()) << "ads activated";
    // The placement named in ad_inter_placements_off is switched off, while "main", which is not
    // named there, stays active.
    EXPECT_FALSE(controller.IsPlacementInterstitialActive("settings_close"));
    EXPECT_TRUE(controller.IsPlacementInterstitialActive("main"));
}

TEST_F(InitAdsSettings, MusicFallsSilentUnderFullScreenAdsWithOneSetOfHandlers) {
    auto* root = engine::Object::Create("AudioManagerHelper");
    auto* helper = root->AddComponent<lm::AudioManagerHelper>();
    auto* music = engine::Object::Create("Music", root)->AddComponent<engine::audio::AudioSource>();
    helper->SetSources({}, music);
    // A volume other than full makes the restore visible: after an ad the music must return to its
    // own 0.3 and not to 1.
    music->SetVolume(0.3f);

    // Boot runs the settings once and the two calls below run them again, three runs in total. If
    // a run added handlers without replacing the earlier ones, the count below would be 3 instead
    // of 1.
    Boot({});
    InitializeInstaller::InitAdsSettings();  // as every remote fetch runs it again
    InitializeInstaller::InitAdsSettings();
    struct Case {
        engine::Event<>* event;
        float volume;
    };
    // The order of the cases matters, because they share one music source. The interstitial pair
    // silences it and brings back 0.3, and the reward pair then starts from that restored volume;
    // two "before" events in a row would not test the same thing.
    for (const Case c : {Case{&AdsManager::OnBeforeInterstitialShow, 0.0f}, Case{&AdsManager::OnAfterInterstitialShow, 0.3f},
                         Case{&AdsManager::OnBeforeRewardShow, 0.0f}, Case{&AdsManager::OnAfterRewardShow, 0.3f}}) {
        EXPECT_EQ(c.event->Count(), 1u);
        c.event->Invoke();
        EXPECT_FLOAT_EQ(music->Volume(), c.volume);
    }
}

}  // namespace

// ---- The consent state the networks get, for each outcome of the consent step.

enum class Answer { None, AcceptAll, RejectAll, AdsPurposes, SomePurposes };
// One outcome of the consent step. The region and the answer are the input, and granted is the
// state the networks are expected to get. Answer::None means that the form is not shown at all.
struct ConsentCase {
    const char* name;
    bool inRegion;
    Answer answer;
    bool granted;
};
// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of ConsentCase. Failures then print the case's name instead of its raw bytes.
void PrintTo(const ConsentCase& c, std::ostream* os) { *os << c.name; }

// The parameter interface is added to the existing fixture, so the same SetUp serves here. A plain
// TEST_F may use this class too, as the last test does, provided it does not call GetParam, which
// has a value in TEST_P tests alone.
class ConsentState : public InitAdsSettings, public ::testing::WithParamInterface<ConsentCase> {
protected:
    static bool Give(Answer answer) {
        namespace ump = engine::sdk::ump;
        switch (answer) {
            case Answer::AcceptAll: return ump::ConsentSdk::AcceptAll();
            case Answer::RejectAll: return ump::ConsentSdk::RejectAll();
            // Saving purposes 1 to 10 is expected to count as consent for ads, while saving just 1
            // and 2 is not. The two cases show that a partly filled form does not pass as a grant.
            case Answer::AdsPurposes: return ump::ConsentSdk::Save({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
            case Answer::SomePurposes: return ump::ConsentSdk::Save({1, 2});
            case Answer::None: break;
        }
        return false;
    }
    // The consent states the networks got, in order.
    std::vector<std::string> Sent() const {
        std::vector<std::string> out;
        // rfind with position 0 can match at the very start only, so it works as a starts-with
        // test: "consent true" is kept, and a call that merely contains the word further on is
        // left out.
        for (const auto& call : platform->calls)
            if (call.rfind("consent ", 0) == 0) out.push_back(call);
        return out;
    }
    // The member initialiser runs while the fixture is constructed, before SetUp, so the platform
    // exists by the time a test passes it to CreateAdsController. The fixture does not delete it.
    lmtest::ScriptedAdPlatform* platform = lmtest::ScriptedAdPlatform::CreatePlatform();
};

TEST_P(ConsentState, FalseBeforeTheStepThenWhatTheConsentPlatformSays) {
    const ConsentCase& c = GetParam();
    engine::Resources::SetOverrides(
        engine::Json{{engine::sdk::ump::kConfigAsset, {{"inConsentRegion", c.inRegion}, {"deviceTcString", ""}}}});
    InitializeInstaller::CreateAdsController(platform);
    service = lmtest::StartGameRemote({});
    InitializeInstaller::InitAdsSettings();
    // The settings run before the consent step, so the networks first hear "consent false", even
    // in the cases that end in a grant.
    EXPECT_EQ(Sent(), std::vector<std::string>{"consent false"});
    EXPECT_FALSE(lm::KolbrinLegal::HasConsentPlatform()) << "the consent platform was not asked";

    lm::KolbrinLegal::Initialize("gdpr_accept_value", nullptr, nullptr);
    FrameDriver::Steps(4);
    // Outside the region no form is answered, and the grant has to come from the consent step
    // itself. In the other cases frames pass between opening the form, answering it and reading
    // the result, because the form opens and closes over several frames.
    if (c.answer != Answer::None) {
        lm::KolbrinLegal::ShowConsent(nullptr);
        FrameDriver::Steps(2);
        ASSERT_TRUE(Give(c.answer));
        FrameDriver::Steps(3);
    }
    // The exact number of calls is left open, since both the start of ads and the closed form may
    // pass the state on. Entry 0 is the early "consent false" checked above, so the loop starts at
    // 1 and wants the final state in every later entry.
    const auto sent = Sent();
    ASSERT_GE(sent.size(), 2u) << "the start of ads or the closed form passed it on";
    const std::string expected = c.granted ? "consent true" : "consent false";
    for (std::size_t i = 1; i < sent.size(); ++i) EXPECT_EQ(sent[i], expected) << i;
    // A later run of the settings (after a fetch) passes the same.
    InitializeInstaller::InitAdsSettings();
    EXPECT_EQ(Sent().back(), expected);
}

// The last argument turns the case name into the test name, for example Outcomes/ConsentState with
// the ending AcceptAll. GoogleTest wants these names unique and without spaces.
INSTANTIATE_TEST_SUITE_P(Outcomes, ConsentState,
                         ::testing::Values(ConsentCase{"OutsideTheRegion", false, Answer::None, true},
                                           ConsentCase{"AcceptAll", true, Answer::AcceptAll, true},
                                           ConsentCase{"EveryAdPurpose", true, Answer::AdsPurposes, true},
                                           ConsentCase{"SomePurposes", true, Answer::SomePurposes, false},
                                           ConsentCase{"RejectAll", true, Answer::RejectAll, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two runs while offline must send nothing and leave one pending handler, not two. The connected
// event is then raised twice: a total of one call shows both that the second run replaced the
// first handler and that the handler lets go after it has fired.
TEST_F(InitAdsSettings, OfflineTheConsentStateWaitsForTheConnection) {
    auto* platform = lmtest::ScriptedAdPlatform::CreatePlatform();
    InitializeInstaller::CreateAdsController(platform);
    service = lmtest::StartGameRemote({});
    // The connection drops after remote configuration has started, so being offline affects just
    // the settings runs below.
    net->SetOnline(false);
    InitializeInstaller::InitAdsSettings();
    InitializeInstaller::InitAdsSettings();
    EXPECT_EQ(platform->Count("consent false"), 0);
    net->SetOnline(true);
    // The test raises the event itself after changing the state, so the moment of reconnecting
    // does not depend on a checker's timing.
    lm::NetworkConnectionChecker::OnInternetConnected.Invoke();
    lm::NetworkConnectionChecker::OnInternetConnected.Invoke();
    EXPECT_EQ(platform->Count("consent false"), 1) << "once, for the last run";
}

// After a first grant the player reopens the form from the settings and rejects. The region has to
// be on, because the test answers the form twice.
TEST_F(ConsentState, AChangeInThePrivacyOptionsPassesTheNewState) {
    engine::Resources::SetOverrides(
        engine::Json{{engine::sdk::ump::kConfigAsset, {{"inConsentRegion", true}, {"deviceTcString", ""}}}});
    InitializeInstaller::CreateAdsController(platform);
    service = lmtest::StartGameRemote({});
    InitializeInstaller::InitAdsSettings();
    lm::KolbrinLegal::Initialize("gdpr_accept_value", nullptr, nullptr);
    FrameDriver::Steps(4);
    lm::KolbrinLegal::ShowConsent(nullptr);
    FrameDriver::Steps(2);
    ASSERT_TRUE(Give(Answer::AcceptAll));
    FrameDriver::Steps(3);
    ASSERT_EQ(Sent().back(), "consent true");
    // The count is taken after the first form has settled, so the later comparison with before + 1
    // proves that the second form sent exactly one new state and no repeats.
    const std::size_t before = Sent().size();

    // Ads have started; only the closed form can tell the networks.
    lm::KolbrinLegal::ShowConsentFromSettings(nullptr);
    FrameDriver::Steps(2);
    ASSERT_TRUE(Give(Answer::RejectAll));
    FrameDriver::Steps(3);
    ASSERT_EQ(Sent().size(), before + 1);
    EXPECT_EQ(Sent().back(), "consent false");
}
