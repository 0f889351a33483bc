// The boot's handler of every remote fetch, on fetches the remote-config
// stand-in answers with success or failure: the A/B overrides and the audio
// defaults only after a successful one, the ads settings after both.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/native/fake/FakeConnectivity.h"
#include "engine/native/fake/FakeDisplayMetrics.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/GameTestSupport.h"
#include "game/RemoteInfo.h"
#include "game/RemoteKey.h"
#include "game/ads/LettermazeAdsController.h"
#include "game/boot/InitializeInstaller.h"
#include "monetisation/ads/AdsManager.h"
#include "monetisation/ads/mockup/MockupAdsPlatform.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/remoteconfig/RemoteConfigManager.h"
#include "services/remoteconfig/backend/RemoteConfigServices.h"
#include "support/ConsentState.h"
#include "support/FrameDriver.h"
#include "ui/audio/AudioKeys.h"
#include "ui/audio/AudioManager.h"

namespace {
using Client::InitializeInstaller;
using Remote = lm::RemoteConfigManager<lm::RemoteKey>;
using Audio = lm::AudioManager<lm::AudioKeys::SoundClip>;
using lmtest::FrameDriver;

struct FetchCase {
    const char* name;
    lm::RemoteFetchStatus result;
    bool fetched;
};

// SetUp brings the boot to the point just before remote configuration, with the controller made
// and the fetch handler connected. StartRemote then goes on with the chosen answer, so a test can
// check the state on both sides of the fetch.
class RemoteFetchHandler : public ::testing::TestWithParam<FetchCase> {
protected:
    void SetUp() override {
        engine::native::SetConnectivity(std::make_shared<engine::native::FakeConnectivity>());
        engine::native::SetDisplayMetrics(std::make_shared<engine::native::FakeDisplayMetrics>());
        lm::MockupAdsPlatform::RegisterTemplates();
        lm::AnalyticsManager::PreInitialize(lm::AnalyticPlatforms::Engine, lm::AnalyticPlatforms::Engine);
        lm::AnalyticsManager::Initialize();
        lmtest::StoreOutsideConsentRegion();
        // A pointer is kept because the controller is created in SetUp, after the fixture's
        // constructor, where a reference member could no longer be bound.
        controller = &InitializeInstaller::CreateAdsController();
        // Connected as the boot connects it, before remote configuration starts.
        handler = Remote::OnFetchComplete.Connect([](bool f) { InitializeInstaller::OnRemoteConfigFetched(f); });
    }

    // Remote configuration starts; its first fetch answers on the next frame.
    void StartRemote(lm::RemoteFetchStatus result) {
        service = std::make_shared<lmtest::FakeRemoteConfigService>();
        // The values and the result are set before the service is registered and started, since
        // the first fetch reads them. Music and sounds get different values, so a mix-up of the
        // two keys would show.
        service->server = {{"ab_test_name", "colours"}, {"ab_test_group", "b"}, {"music", "0"}, {"sounds", "1"}};
        service->fetchResult = result;
        lm::RemoteConfigServices::Register(service, nullptr);
        Remote::Initialize(Client::RemoteConfig::RemoteInfo::defaults());
        lm::AdsManager::Initialize();
        // The fetch answers on a later frame, and the handler's work follows it; four frames leave
        // room for both.
        FrameDriver::Steps(4);
    }

    Client::Scripts::Ads::LettermazeAdsController* controller = nullptr;
    std::shared_ptr<lmtest::FakeRemoteConfigService> service;
    // Holds the connection made in SetUp for the length of the test.
    engine::Connection handler;
};

TEST_P(RemoteFetchHandler, OverridesAndAudioOnlyWhenFetchedAdsSettingsAlways) {
    // Both conditions are checked before the fetch, so a ready banner or a stored audio key
    // afterwards must come from what StartRemote set going.
    ASSERT_FALSE(controller->IsReadyToShowBanner());
    ASSERT_FALSE(engine::PlayerPrefs::HasKey(Audio::MUSIC_ENABLED_KEY));
    StartRemote(GetParam().result);
    // One fetch means that the results below come from a single answer, not from a retry.
    ASSERT_EQ(service->fetchCalls, 1);

    EXPECT_TRUE(controller->IsReadyToShowBanner()) << "the ads settings were not applied";
    // After a failure the name reads as the empty text, even though the service holds "colours":
    // an unsuccessful fetch must not let server values through.
    EXPECT_EQ(Remote::GetLocalString(lm::RemoteKey::ab_test_name), GetParam().fetched ? "colours" : "");
    // After a failure the audio keys are not written at all, so a later successful fetch still
    // finds them unset.
    EXPECT_EQ(engine::PlayerPrefs::HasKey(Audio::MUSIC_ENABLED_KEY), GetParam().fetched);
    EXPECT_EQ(engine::PlayerPrefs::HasKey(Audio::SOUNDS_ENABLED_KEY), GetParam().fetched);
    if (GetParam().fetched) {
        // The fallback of -1 keeps a missing key apart from a stored 0, which is the value
        // expected for music.
        EXPECT_EQ(engine::PlayerPrefs::GetInt(Audio::MUSIC_ENABLED_KEY, -1), 0);
        EXPECT_EQ(engine::PlayerPrefs::GetInt(Audio::SOUNDS_ENABLED_KEY, -1), 1);
    }
}

// The same checks run for both answers, and the case names become the endings of the test names.
INSTANTIATE_TEST_SUITE_P(Fetches, RemoteFetchHandler,
                         ::testing::Values(FetchCase{"fetched", lm::RemoteFetchStatus::Success, true},
                                           FetchCase{"failed", lm::RemoteFetchStatus::Failure, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
