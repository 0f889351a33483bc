#pragma once
// The home screen's tab bar over Tabs: it starts on Home, and leaving the
// Shop tab while a rewarded ad is ready may first open the bonus-gift or the
// no-rewards-today pop-up, the change following when it closes.
//
// The pop-ups open through the window manager, which the object factory's
// injection hands over when a copy of the bar's template is made (the bar's
// object active at that moment), or Initialize for a bar made otherwise.
//
// The template "UI/TabBar" (BuildTemplate, layout in "UI/TabBar"):
//   TabBar/Pages/Home            the Home page (Logo, Message, CoinsPanel, GiftButton)
//   TabBar/Pages/Shop            the Shop page: TabBar/Pages/Shop/ShopWindow (its back button hidden)
//   TabBar/Bar/Home, TabBar/Bar/Shop   the tab buttons (Label, Shadow)

#include "engine/di/Injection.h"
#include "ui/tabbar/Tabs.h"
#include "ui/tabs/TabSystem.h"

namespace lm {
class IWindowsManager;
}

namespace UI {

class TabSystem : public lm::TabSystem<Tabs>, public engine::di::IInjectable, public engine::di::IAutoInjectable {
public:
    static constexpr const char* kTemplateName = "UI/TabBar";
    static void BuildTemplate(engine::Object& root);

    Tabs FirstTab() const override { return Tabs::Home; }
    void InitializeTabs() override;
    void OnClickTab(lm::ATab<Tabs>* tab, bool withRepeat) override;

    void Inject(const engine::di::Scope& scope) override;
    void Initialize(lm::IWindowsManager* windowsManager) { _windowsManager = windowsManager; }
    lm::IWindowsManager* WindowsManager() const { return _windowsManager; }

    // The current tab's Activate again.
    void UpdateCurrentTab();
    // Each tab that can be switched off gets its lock from its active state.
    void UpdateLockTabs();

private:
    lm::IWindowsManager* _windowsManager = nullptr;
};

}  // namespace UI
