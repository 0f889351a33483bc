#include "app/scenes/MenuPagesScene.h"

#include <memory>

#include "app/scenes/GameStartup.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/UIFactory.h"
#include "engine/core/Scene.h"
#include "engine/core/Weak.h"
#include "engine/di/Scope.h"
#include "engine/templates/TemplateRegistry.h"
#include "game/AppData.h"
#include "game/GameManager.h"
#include "game/bonus/GiftMenuButton.h"
#include "game/economy/CoinsPanel.h"
#include "game/economy/ShopContainer.h"
#include "monetisation/ads/mockup/MockupAdsPlatform.h"
#include "runtime/GameLifetimeScope.h"
#include "runtime/InstantiateManager.h"
#include "ui/tabbar/TabSystem.h"
#include "ui/tools/WhiteScreen.h"
#include "ui/windows/IWindowsManager.h"
#include "ui/windows/ShopWindow.h"

namespace app {
namespace {

// The framework's root scope with the game's registrations the pages need.
class MenuPagesScope : public lm::GameLifetimeScope {
protected:
    void Configure(engine::di::ScopeBuilder& builder) override {
        GameLifetimeScope::Configure(builder);
        // The settings object lives as long as the process, as the game's does.
        static Client::AppData appData;
        builder.Instance<Client::AppData>(appData);
        builder.ComponentOnNewObject<Client::Managers::GameManager>(Client::Managers::GameManager::kObjectName);
        builder.Singleton<Client::ShopContainer>();
    }
};

class MenuPagesState : public engine::Component {
public:
    void Start() override {
        engine::Weak<MenuPagesState> self(this);
        GameStartup::Run([self] {
            if (MenuPagesState* state = self.Get()) state->ShowPages();
        });
    }

private:
    void ShowPages() {
        auto* scope = engine::Object::Create("GameLifetimeScope")->AddComponent<MenuPagesScope>();
        lm::IWindowsManager& windows = scope->Container()->Resolve<lm::IWindowsManager>();
        scope->Container()->Resolve<Client::ShopContainer>();
        if (!lm::WhiteScreen::Instance())
            engine::templates::TemplateRegistry::Instantiate(std::string(lm::WhiteScreen::kTemplateName));
        lm::ShopWindow::InstallShopOpener();

        auto* bar = lm::InstantiateManager::InstantiateAndInject<UI::TabSystem>(UI::TabSystem::kTemplateName,
                                                                                 &GetObject());
        if (!bar) return;
        engine::Object& home = *bar->GetObject().Find("Pages/Home");
        if (auto* coins = home.Find("CoinsPanel")->GetComponent<UI::CoinsPanel>()) coins->OnActivate();
        auto* gift = home.Find("GiftButton")->GetComponent<Client::GiftMenuButton>();
        lm::IWindowsManager* manager = &windows;
        _connections += gift->OnClickEvent.Connect(
            [manager] { lm::ShopWindow::Open(*manager, MenuPagesScene::kGiftPlacement, nullptr); });
        engine::Weak<Client::GiftMenuButton> button(gift);
        _connections += lm::ShopWindow::OnClosedWindow.Connect([button] {
            if (Client::GiftMenuButton* b = button.Get()) b->UpdateView();
        });
        gift->UpdateView();
    }

    engine::ConnectionSet _connections;
};

void Build(engine::Scene&) {
    engine::Canvas* canvas = engine::UIFactory::CreateRootCanvas("Canvas", 0);
    canvas->GetObject().AddComponent<MenuPagesState>();
}

}  // namespace

void MenuPagesScene::Register() {
    lm::MockupAdsPlatform::RegisterTemplates();
    engine::SceneManager::Register(kName, Build);
}

}  // namespace app
