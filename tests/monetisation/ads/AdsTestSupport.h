#pragma once
// The ads controller's tests: the default controller over a scripted
// platform, online, outside the consent region, with a consent gate that lets
// every show pass, analytics writing to the engine analytics stand-in's log,
// and a fixed wall clock.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/native/fake/FakeConnectivity.h"
#include "engine/native/fake/FakeDisplayMetrics.h"
#include "engine/sdk/EngineAnalyticsStandIn.h"
#include "engine/sdk/StandInLog.h"
#include "monetisation/ads/AdsDefaultController.h"
#include "services/analytics/AnalyticsManager.h"
#include "support/ConsentState.h"
#include "support/FrameDriver.h"
#include "support/ScriptedAdPlatform.h"

namespace lmtest {

// The ads potential events the engine analytics stand-in received, as
// "inter <placement> <type>" and "rewarded <placement> <type>".
inline std::vector<std::string> PotentialEvents() {
    std::vector<std::string> out;
    for (const auto& r : engine::sdk::StandInLog::Read(engine::sdk::engine_analytics::kLogFile)) {
        const std::string name = r.value("name", "");
        const char* kind = name == "ads_interstitial_potential" ? "inter"
                           : name == "ads_rewarded_potential"   ? "rewarded"
                                                                : nullptr;
        if (!kind || !r.contains("parameters")) continue;
        const auto& p = r["parameters"];
        out.push_back(std::string(kind) + " " + p.value("placement", "?") + " " + p.value("type", "?"));
    }
    return out;
}

class AdsControllerTest : public ::testing::Test {
protected:
    using AdType = lm::AdType;
    using RewardResult = lm::RewardResult;

    void SetUp() override {
        engine::native::SetConnectivity(net);
        engine::native::SetDisplayMetrics(display);
        StoreOutsideConsentRegion();
        FrameDriver::SetClock(std::chrono::system_clock::from_time_t(1'750'000'000));
        lm::AnalyticsManager::PreInitialize(lm::AnalyticPlatforms::Engine, lm::AnalyticPlatforms::Engine);
        lm::AnalyticsManager::Initialize();
        platform = ScriptedAdPlatform::CreatePlatform();
        controller = MakeController();
        controller->SetCheckGoogleConsent([this](std::function<void(bool)> done) {
            ++gateAsks;
            if (gateAnswer) return true;
            gateCompletion = std::move(done);
            return false;
        });
    }
    virtual std::unique_ptr<lm::AdsDefaultController> MakeController() {
        return std::make_unique<lm::AdsDefaultController>(platform);
    }

    // Started as the consent step starts ads.
    void Start() {
        controller->Initialize();
        controller->ActivateAds();
        FrameDriver::Step();
    }
    void Advance(double seconds) {
        FrameDriver::AdvanceClock(seconds);
        FrameDriver::Step();
    }
    void Load(AdType type) {
        platform->Load(type);
        FrameDriver::Step();
    }

    // One interstitial for the placement, loaded, shown and closed; its result.
    std::vector<bool> ShowAndClose(const std::string& placement) {
        std::vector<bool> results;
        Load(AdType::Interstitial);
        controller->ShowInterstitial(placement, [&results](bool shown) { results.push_back(shown); }, false);
        platform->Open(AdType::Interstitial);
        platform->Close(AdType::Interstitial);
        FrameDriver::Step();
        return results;
    }
    // One rewarded video for the placement, loaded, shown, rewarded or not, and closed.
    std::vector<RewardResult> WatchRewarded(const std::string& placement, bool rewarded) {
        std::vector<RewardResult> results;
        Load(AdType::Rewarded);
        controller->ShowRewarded(placement, [&results](RewardResult r) { results.push_back(r); });
        platform->Open(AdType::Rewarded);
        if (rewarded) platform->Reward();
        platform->Close(AdType::Rewarded);
        FrameDriver::Step();
        return results;
    }

    std::shared_ptr<engine::native::FakeConnectivity> net = std::make_shared<engine::native::FakeConnectivity>();
    std::shared_ptr<engine::native::FakeDisplayMetrics> display =
        std::make_shared<engine::native::FakeDisplayMetrics>();
    ScriptedAdPlatform* platform = nullptr;
    std::unique_ptr<lm::AdsDefaultController> controller;
    bool gateAnswer = true;
    int gateAsks = 0;
    std::function<void(bool)> gateCompletion;
};

}  // namespace lmtest
