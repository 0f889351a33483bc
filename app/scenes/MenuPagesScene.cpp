/*
 * Runs the development start-up from a component on a fresh root canvas and, once the window
 * manager is handed over, copies the tab bar under that canvas and wires its Home page. A click on
 * the gift button opens the shop through that manager, and each closed shop window makes the gift
 * button refresh its view.
 */
#include "app/scenes/MenuPagesScene.h"

#include <memory>

#include "app/scenes/GameDevStartup.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/UIFactory.h"
#include "engine/core/Scene.h"
#include "engine/core/Weak.h"
#include "game/bonus/GiftMenuButton.h"
#include "game/economy/CoinsPanel.h"
#include "runtime/InstantiateManager.h"
#include "ui/tabbar/TabSystem.h"
#include "ui/windows/IWindowsManager.h"
#include "ui/windows/WindowsManager.h"
#include "ui/windows/ShopWindow.h"

namespace app {
namespace {

class MenuPagesState : public engine::Component {
public:
    void Start() override {
        // The start-up may call back after this component is gone, so the callback holds a weak
        // handle and does nothing once it is empty.
        engine::Weak<MenuPagesState> self(this);
        GameDevStartup::Run(GetObject(), [self](lm::WindowsManager& windows) {
            if (MenuPagesState* state = self.Get()) state->ShowPages(windows);
        });
    }

private:
    void ShowPages(lm::IWindowsManager& windows) {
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
        // OnClosedWindow belongs to the window class, not to this page, so it can fire when the
        // button no longer exists.
        engine::Weak<Client::GiftMenuButton> button(gift);
        _connections += lm::ShopWindow::OnClosedWindow.Connect([button] {
            if (Client::GiftMenuButton* b = button.Get()) b->UpdateView();
        });
        // Sets the first view by hand, as the handler above only runs on a close.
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
    GameDevStartup::RegisterTemplates();
    engine::SceneManager::Register(kName, Build);
}

}  // namespace app
