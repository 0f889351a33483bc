#pragma once
// The store's tests: the game's catalogue, a store controller that records
// what it grants, and a session over the purchasing stand-in with a real
// prefs file, online, with analytics to the engine analytics stand-in's log.
// Restart() starts a new process on the same data folder: the prefs file and
// the store's own file stay, everything in memory goes.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/canvas/widgets/Button.h"
#include "engine/core/Object.h"
#include "engine/core/ScenePath.h"
#include "engine/io/AppFolders.h"
#include "engine/native/fake/FakeConnectivity.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/sdk/EngineAnalyticsStandIn.h"
#include "engine/sdk/OnlineServices.h"
#include "engine/sdk/PurchasingStandIn.h"
#include "engine/sdk/StandInLog.h"
#include "monetisation/store/ABaseIapController.h"
#include "monetisation/store/StoreIapPlatform.h"
#include "services/analytics/AnalyticsManager.h"
#include "support/FrameDriver.h"
#include "support/TestEnv.h"

namespace lmtest {

inline std::vector<lm::KolbrinBuilderProduct> GameCatalogue() {
    using lm::KolbrinIdsType;
    using lm::KolbrinProductType;
    auto ids = [](const std::string& id) {
        return std::map<KolbrinIdsType, std::string>{{KolbrinIdsType::GooglePlay, id}, {KolbrinIdsType::AppStore, id}};
    };
    return {{"remove_ads", KolbrinProductType::NonConsumable, ids("com.kolbrin.brevondel.no_ads"), 4.99f, "", "",
             lm::KolbrinProductFuncType::NoAds},
            {"coins_small_pack", KolbrinProductType::Consumable, ids("com.kolbrin.brevondel.small_coins"), 0.99f},
            {"coins_medium_pack", KolbrinProductType::Consumable, ids("com.kolbrin.brevondel.medium_coins"), 2.99f},
            {"coins_big_pack", KolbrinProductType::Consumable, ids("com.kolbrin.brevondel.big_coins"), 4.99f}};
}

// Grants nothing; records "<id> <transaction id>" for every grant asked for.
class RecordingIapController : public lm::ABaseIapController {
public:
    using ABaseIapController::ABaseIapController;
    std::vector<std::string> grants;

protected:
    void OnSuccessPurchaseCustomProduct(const lm::KolbrinProduct& product) override {
        grants.push_back(product.ProductDefinition.id + " " + product.TransactionId);
    }
};

// The analytics events of the run, by name.
inline std::vector<std::string> AnalyticsEvents() {
    std::vector<std::string> out;
    for (const auto& r : engine::sdk::StandInLog::Read(engine::sdk::engine_analytics::kLogFile))
        out.push_back(r.value("name", ""));
    return out;
}

inline int CountOf(const std::vector<std::string>& list, const std::string& item) {
    return static_cast<int>(std::count(list.begin(), list.end(), item));
}

inline void PressButton(const std::string& path) {
    engine::Object* o = engine::ScenePath::Find(path);
    ASSERT_NE(o, nullptr) << path;
    o->GetComponent<engine::Button>()->Press();
}

// Controller: a store controller built over (platform, catalogue) or over the platform alone.
template <typename Controller>
class StoreSessionOf : public ::testing::Test {
protected:
    void SetUp() override {
        engine::native::SetConnectivity(net);
        FrameDriver::SetClock(std::chrono::system_clock::from_time_t(1'750'000'000));
        lm::AnalyticsManager::PreInitialize(lm::AnalyticPlatforms::Engine, lm::AnalyticPlatforms::Engine);
        lm::AnalyticsManager::Initialize();
        lm::AnalyticsManager::SetSendRestoreEvent(true);
        OpenPrefs();
    }
    void TearDown() override { engine::PlayerPrefs::UseInMemory(); }

    static void OpenPrefs() { engine::PlayerPrefs::Open(engine::AppFolders::PersistentDataPath() + "/prefs.db"); }

    // A new process: the prefs file and the store file stay.
    void Restart() {
        controller.reset();
        platform.reset();
        engine::sdk::store::Restart();
        engine::sdk::services::Restart();
        OpenPrefs();
    }

    // A controller over a new store platform, started and run until the store answered.
    Controller& Start(int frames = 4) {
        platform = std::make_unique<lm::StoreIapPlatform>();
        if constexpr (std::is_constructible_v<Controller, lm::IIapPlatform*, std::vector<lm::KolbrinBuilderProduct>>)
            controller = std::make_unique<Controller>(platform.get(), GameCatalogue());
        else
            controller = std::make_unique<Controller>(platform.get());
        controller->Initialize();
        FrameDriver::Steps(frames);
        return *controller;
    }

    // Buys through the stand-in's window, pressing "Buy" or "Cancel"; the
    // completions come to `completions`.
    void Buy(const std::string& productId, const char* button, const std::string& placement = "shop") {
        controller->BuyProduct(productId, placement, lm::BuyProductSink("coins", productId), {},
                               [this](bool ok) { completions.push_back(ok); });
        FrameDriver::Step();
        PressButton(std::string("StoreConfirm/") + button);
        FrameDriver::Steps(2);
    }

    std::shared_ptr<engine::native::FakeConnectivity> net = std::make_shared<engine::native::FakeConnectivity>();
    std::unique_ptr<lm::StoreIapPlatform> platform;
    std::unique_ptr<Controller> controller;
    std::vector<bool> completions;
};

using StoreSession = StoreSessionOf<RecordingIapController>;

}  // namespace lmtest
