#pragma once
// The consent tests: a recording ads controller in the ads facade (not yet
// initialised), a remote-config service, online, analytics writing to the engine analytics stand-in's
// log, a fixed wall clock, and the consent SDK stand-in's region.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/Resources.h"
#include "engine/json/Json.h"
#include "engine/native/fake/FakeConnectivity.h"
#include "engine/sdk/ConsentSdk.h"
#include "engine/sdk/EngineAnalyticsStandIn.h"
#include "engine/sdk/StandInLog.h"
#include "monetisation/ads/AdsManager.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/remoteconfig/backend/RemoteConfigServices.h"
#include "../../services/remoteconfig/FakeRemoteConfigService.h"
#include "support/FakeAdsController.h"
#include "support/FrameDriver.h"

namespace lmtest {

class ConsentTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::native::SetConnectivity(net);
        FrameDriver::SetClock(std::chrono::system_clock::from_time_t(1'750'000'000));
        lm::AnalyticsManager::PreInitialize(lm::AnalyticPlatforms::Engine, lm::AnalyticPlatforms::Engine);
        lm::AnalyticsManager::Initialize();
        // AdsManager::Initialize starts the ads module's remote keys.
        lm::RemoteConfigServices::Register(std::make_shared<FakeRemoteConfigService>(), nullptr);
        ads->inited = false;
        lm::AdsManager::SetController(ads);
        InRegion(true);
    }

    // The consent SDK stand-in's region, and a TC string already on the device.
    static void InRegion(bool in, const std::string& deviceTcString = "") {
        engine::Resources::SetOverrides(engine::Json{
            {engine::sdk::ump::kConfigAsset, {{"inConsentRegion", in}, {"deviceTcString", deviceTcString}}}});
    }

    static int Count(const std::vector<std::string>& items, const std::string& item) {
        return static_cast<int>(std::count(items.begin(), items.end(), item));
    }

    // The consent SDK stand-in's calls, with the form of each show.
    static std::vector<std::string> SdkOps() {
        std::vector<std::string> out;
        for (const auto& r : engine::sdk::StandInLog::Read(engine::sdk::ump::kLogFile)) {
            std::string line = r.value("op", "?");
            if (r.contains("form")) line.append(" ").append(r.value("form", ""));
            out.push_back(std::move(line));
        }
        return out;
    }

    // The consent analytics events: "consent_status Required", "consent_show",
    // "consent_action true 11" (the all-ads flag and the count allowed).
    static std::vector<std::string> ConsentEvents() {
        std::vector<std::string> out;
        for (const auto& r : engine::sdk::StandInLog::Read(engine::sdk::engine_analytics::kLogFile)) {
            const std::string name = r.value("name", "");
            if (name.rfind("consent_", 0) != 0) continue;
            const auto p = r.value("parameters", engine::sdk::OrderedJson::object());
            std::string line = name;
            if (p.contains("status")) line.append(" ").append(p["status"].get<std::string>());
            for (const char* key : {"ads_permissions", "all_permissions"})
                if (p.contains(key)) line.append(" ").append(p[key].dump());
            out.push_back(line);
        }
        return out;
    }

    std::shared_ptr<engine::native::FakeConnectivity> net = std::make_shared<engine::native::FakeConnectivity>();
    std::shared_ptr<FakeAdsController> ads = std::make_shared<FakeAdsController>();
};

}  // namespace lmtest
