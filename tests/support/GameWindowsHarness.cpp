/*
 * Builds enough of the game inside the test process to open its pop-ups, and records what they
 * send. The constructor puts the fakes and templates in place first, then creates the root scope
 * and takes the windows manager from it. Tests act through Tap, Press and Settle, and read the
 * results with Events, EventsFrom and Calls, which share the one journal. Much of the set-up goes
 * through static calls, so two harnesses alive at once would disturb each other.
 */
#include "support/GameWindowsHarness.h"

#include <gtest/gtest.h>

#include <iterator>

#include "engine/canvas/RectTransform.h"
#include "engine/canvas/events/PointerInput.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/di/Scope.h"
#include "engine/templates/TemplateRegistry.h"
#include "game/AppData.h"
#include "game/GameManager.h"
#include "game/GameTemplates.h"
#include "game/boot/ClientLifetimeScope.h"
#include "game/GameTestSupport.h"
#include "game/economy/ShopContainer.h"
#include "game/level/EmbeddedPath.h"
#include "monetisation/ads/AdsManager.h"
#include "services/analytics/AnalyticsClient.h"
#include "services/analytics/AnalyticsManager.h"
#include "support/FrameDriver.h"
#include "ui/UiTemplates.h"
#include "ui/windows/BaseWindow.h"
#include "ui/windows/WindowsManager.h"

namespace lmtest {
GameWindowsHarness::GameWindowsHarness(FakeRemoteConfigService::Values remote)
    : _ads(std::make_shared<FakeAdsController>()) {
    engine::SceneManager::Register("Main", [](engine::Scene&) {});
    engine::SceneManager::Load("Main");
    Client::GameTemplates::Register();
    lm::UiTemplates::Register();
    _remote = StartGameRemote(std::move(remote));
    _journal = InstallRecorders({lm::AnalyticPlatforms::Firebase});
    lm::AnalyticsClient::Register();
    lm::AnalyticsManager::PreInitialize(lm::AnalyticPlatforms::Firebase, lm::AnalyticPlatforms::Firebase);
    lm::AnalyticsManager::Initialize();
    // The facade and the harness hold the same controller, so what a test sets or reads through
    // Ads() is what the game uses.
    lm::AdsManager::SetController(_ads);
    _scopeObject = engine::Object::Create("GameLifetimeScope");
    auto* scope = _scopeObject->AddComponent<Client::ClientLifetimeScope>();
    // Windows() needs the concrete class; the cast gives null if the scope serves another
    // implementation.
    _windows = dynamic_cast<lm::WindowsManager*>(&scope->Container()->Resolve<lm::IWindowsManager>());
    // Resolved for its effect alone: the wallet has to exist before the frame below.
    scope->Container()->Resolve<Client::ShopContainer>();
    FrameDriver::Step();  // the wallet's start-up frame
}

GameWindowsHarness::~GameWindowsHarness() {
    engine::App::Shutdown();
    engine::templates::TemplateRegistry::Clear();
}

Client::ShopContainer& GameWindowsHarness::Wallet() const { return Scope().Resolve<Client::ShopContainer>(); }

const engine::di::Scope& GameWindowsHarness::Scope() const {
    return *_scopeObject->GetComponent<Client::ClientLifetimeScope>()->Container();
}

std::vector<std::string> GameWindowsHarness::Events(const std::string& param) const {
    std::vector<std::string> out;
    for (const auto& e : _journal->Events()) {
        std::string line = e.name;
        if (const lm::AnalyticsValue* v = e.params.Find(param)) line += " " + param + "=" + lm::ToText(*v);
        out.push_back(line);
    }
    return out;
}

int GameWindowsHarness::Calls(const std::string& op) const {
    int n = 0;
    // Counts over the whole journal, from the harness's construction on.
    for (const auto& c : _journal->calls) n += c.op == op ? 1 : 0;
    return n;
}

std::vector<std::string> GameWindowsHarness::EventsFrom(const std::string& first, const std::string& param) const {
    std::vector<std::string> all = Events(param);
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (it->rfind(first, 0) == 0) return {std::prev(it.base()), all.end()};
    return {};
}

// 1.5 s of unscaled time, about 90 frames of 1/60.
void GameWindowsHarness::Settle() { FrameDriver::RunFor(1.5); }

void GameWindowsHarness::Tap(lm::BaseWindow* window, const char* path) {
    engine::Object* o = window->GetObject().Find(path);
    ASSERT_NE(o, nullptr) << path;
    // The object needs a RectTransform, as its centre on the screen is where the pointer goes
    // down.
    engine::PointerInput::Tap(o->GetComponent<engine::RectTransform>()->ScreenCenter());
    FrameDriver::Step();
}

void GameWindowsHarness::Press(lm::BaseWindow* window, const char* path) {
    engine::Object* o = window->GetObject().Find(path);
    ASSERT_NE(o, nullptr) << path;
    // Runs no frame, unlike Tap: a test that waits for what follows steps the frames itself.
    o->GetComponent<engine::Button>()->Press();
}

}  // namespace lmtest
