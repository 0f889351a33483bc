/*
 * Builds a working wallet for a test and takes it down again, with the environment it needs around
 * it. TestWallet loads an empty scene, starts remote configuration, then creates the app data and
 * the game manager and lets a dependency scope make the wallet from them. A window manager that
 * does nothing stands in for the real one. The objects are lent to the scope by reference, so they
 * have to outlive it. A separate helper loads the English texts for tests that compare formatted
 * numbers.
 */
#pragma once
// The wallet as the game's scope has it, for the economy's tests: remote
// configuration over the game's table, AppData, the game manager on its own
// object, a window manager that records nothing, and the wallet started by
// the scope. Tests register their templates before making panels.

#include <memory>
#include <string>

#include "engine/canvas/UIFactory.h"
#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/di/Scope.h"
#include "engine/templates/TemplateRegistry.h"
#include "game/AppData.h"
#include "game/GameManager.h"
#include "game/GameTestSupport.h"
#include "game/economy/ShopContainer.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/windows/IWindowsManager.h"

namespace lmtest {

// Answers as if no window were ever open: lookups give null, states give false or 0, and
// animations are empty sequences. Code under test can call it freely, but nothing will open or
// close as a result.
class NullWindowsManager : public lm::IWindowsManager {
public:
    lm::BaseWindow* GetWindow(const lm::WindowType&) override { return nullptr; }
    engine::Sequence CloseFirst(const lm::WindowType&) override { return {}; }
    bool IsOpened(const lm::WindowType&) const override { return false; }
    void SetWindowsConfig(std::shared_ptr<lm::WindowsConfig>) override {}
    engine::Sequence ShowWindow(lm::BaseWindow*) override { return {}; }
    void ShowFastWindow(lm::BaseWindow*) override {}
    engine::Sequence Close(lm::BaseWindow*) override { return {}; }
    void CloseFast(lm::BaseWindow*) override {}
    engine::Sequence CloseAll(bool) override { return {}; }
    void CloseAllFast() override {}
    lm::BaseWindow* TopWindow() const override { return nullptr; }
    int TopOrder() const override { return 0; }
    bool IsOpenedAny() const override { return false; }
    engine::Sequence ShowOrHideShadow(float) override { return {}; }
    void ShowOrHideShadowWhileOpenWindow(lm::BaseWindow*, bool) override {}
};

class TestWallet {
public:
    explicit TestWallet(FakeRemoteConfigService::Values remote = {}) {
        // The scene comes first, because the game manager's object is created in it further down.
        engine::SceneManager::Register("Main", [](engine::Scene&) {});
        engine::SceneManager::Load("Main");
        service = StartGameRemote(std::move(remote));
        appData = std::make_unique<Client::AppData>();
        gameManager = engine::Object::Create(Client::Managers::GameManager::kObjectName)
                          ->AddComponent<Client::Managers::GameManager>();
        engine::di::ScopeBuilder b;
        // Instance registers objects that live outside the scope, while Singleton leaves the
        // making of the wallet to the scope, which fills its dependencies from the three
        // instances.
        b.Instance<Client::AppData>(*appData);
        b.Instance<lm::IWindowsManager>(windows);
        b.Instance<Client::Managers::GameManager>(*gameManager);
        b.Singleton<Client::ShopContainer>();
        scope = engine::di::Scope::Build(std::move(b), nullptr, "wallet");
        wallet = &scope->Resolve<Client::ShopContainer>();
    }
    // The scope goes first, while the app data and windows it refers to still exist; members are
    // destroyed after this body. Clearing the templates means the next test has to register its
    // own.
    ~TestWallet() {
        scope.reset();
        engine::App::Shutdown();
        engine::templates::TemplateRegistry::Clear();
    }
    TestWallet(const TestWallet&) = delete;
    TestWallet& operator=(const TestWallet&) = delete;

    std::shared_ptr<FakeRemoteConfigService> service;
    std::unique_ptr<Client::AppData> appData;
    NullWindowsManager windows;
    Client::Managers::GameManager* gameManager = nullptr;
    std::shared_ptr<engine::di::Scope> scope;
    Client::ShopContainer* wallet = nullptr;
};

// The shipped English table as the current one.
inline void UseEnglishTable() {
    auto table = lm::LocalizationManager::ParseTable(
        ReadFile(SourceDir() + "/assets/Resources/Localizations/danvik_en.json"));
    // A fatal assertion needs a function that returns void. On a failed parse it leaves here, so
    // the empty optional is not dereferenced.
    ASSERT_TRUE(table.has_value());
    lm::LocalizationManager::SetTable("en", std::move(*table));
}

}  // namespace lmtest
