// The boot's ads settings against remote values: the first-session check,
// the pacing values, the banner switch, and the music under full-screen ads.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/ScenePath.h"
#include "engine/native/fake/FakeConnectivity.h"
#include "engine/native/fake/FakeDisplayMetrics.h"
#include "game/AppData.h"
#include "game/GameTestSupport.h"
#include "game/ads/LettermazeAdsController.h"
#include "game/boot/InitializeInstaller.h"
#include "monetisation/ads/AdsManager.h"
#include "monetisation/ads/mockup/MockupAdsPlatform.h"
#include "runtime/SessionManager.h"
#include "services/analytics/AnalyticsManager.h"
#include "support/FrameDriver.h"
#include "ui/audio/AudioManagerHelper.h"

namespace {
using Client::InitializeInstaller;
using lm::AdsManager;
using lmtest::FrameDriver;

class InitAdsSettings : public ::testing::Test {
protected:
    void SetUp() override {
        engine::native::SetConnectivity(net);
        engine::native::SetDisplayMetrics(std::make_shared<engine::native::FakeDisplayMetrics>());
        lm::MockupAdsPlatform::RegisterTemplates();
        lm::AnalyticsManager::PreInitialize(lm::AnalyticPlatforms::Engine, lm::AnalyticPlatforms::Engine);
        lm::AnalyticsManager::Initialize();
    }
    // The boot's order: the controller, remote configuration, the settings.
    Client::Scripts::Ads::LettermazeAdsController& Boot(lmtest::FakeRemoteConfigService::Values values) {
        auto& controller = InitializeInstaller::CreateAdsController();
        service = lmtest::StartGameRemote(std::move(values));
        AdsManager::Initialize();
        FrameDriver::Step();
        InitializeInstaller::InitAdsSettings();
        FrameDriver::Step();
        return controller;
    }

    std::shared_ptr<engine::native::FakeConnectivity> net = std::make_shared<engine::native::FakeConnectivity>();
    std::shared_ptr<lmtest::FakeRemoteConfigService> service;
};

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
    lm::SessionManager::SetSessionNumber(2);
    EXPECT_TRUE(controller.IsInterReadyByConditions("level_start"));
}

TEST_F(InitAdsSettings, PacingAndTheBannerFollowTheRemoteValues) {
    auto& controller = Boot({{"inter_delay", "75"},
                             {"days_of_special_inter_delay", "0"},
                             {"ads_on_banners", "0"},
                             {"ad_inter_placements_off", "settings_close"}});
    EXPECT_EQ(controller.GetPlacementDelay("main"), 75);
    EXPECT_TRUE(controller.IsInterLoadAlways());
    EXPECT_TRUE(controller.IsReadyToShowBanner());
    EXPECT_FALSE(controller.OverrideRemoteBannerEnable());
    EXPECT_EQ(engine::ScenePath::Find("MockupAdsCanvas/MockupAdsBanner"), nullptr) << "the banner is not wished for";
    EXPECT_TRUE(controller.IsAdsRequested()) << "ads activated";
    EXPECT_FALSE(controller.IsPlacementInterstitialActive("settings_close"));
    EXPECT_TRUE(controller.IsPlacementInterstitialActive("main"));
}

TEST_F(InitAdsSettings, MusicFallsSilentUnderFullScreenAdsWithOneSetOfHandlers) {
    auto* root = engine::Object::Create("AudioManagerHelper");
    auto* helper = root->AddComponent<lm::AudioManagerHelper>();
    auto* music = engine::Object::Create("Music", root)->AddComponent<engine::audio::AudioSource>();
    helper->SetSources({}, music);
    music->SetVolume(0.3f);

    Boot({});
    InitializeInstaller::InitAdsSettings();  // as every remote fetch runs it again
    InitializeInstaller::InitAdsSettings();
    struct Case {
        engine::Event<>* event;
        float volume;
    };
    for (const Case c : {Case{&AdsManager::OnBeforeInterstitialShow, 0.0f}, Case{&AdsManager::OnAfterInterstitialShow, 0.3f},
                         Case{&AdsManager::OnBeforeRewardShow, 0.0f}, Case{&AdsManager::OnAfterRewardShow, 0.3f}}) {
        EXPECT_EQ(c.event->Count(), 1u);
        c.event->Invoke();
        EXPECT_FLOAT_EQ(music->Volume(), c.volume);
    }
}

}  // namespace
