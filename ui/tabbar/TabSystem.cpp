#include "ui/tabbar/TabSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Weak.h"
#include "engine/di/Scope.h"
#include "game/bonus/ShopLeaveOffer.h"
#include "ui/tabs/IDissabledTab.h"
#include "ui/windows/IWindowsManager.h"

namespace UI {

void TabSystem::Inject(const engine::di::Scope& scope) { _windowsManager = &scope.Resolve<lm::IWindowsManager>(); }

void TabSystem::InitializeTabs() {
    lm::TabSystem<Tabs>::InitializeTabs();
    UpdateLockTabs();
}

void TabSystem::UpdateCurrentTab() {
    if (_nowTab) _nowTab->Activate();
}

void TabSystem::UpdateLockTabs() {
    for (lm::ATab<Tabs>* tab : _tabs)
        if (auto* switchable = dynamic_cast<lm::IDissabledTab*>(tab)) switchable->SetLockTabButton(!switchable->IsActive());
}

void TabSystem::OnClickTab(lm::ATab<Tabs>* tab, bool withRepeat) {
    if (_animationActive || !tab) return;
    if (auto* switchable = dynamic_cast<lm::IDissabledTab*>(tab); switchable && !switchable->IsActive()) {
        switchable->OnDisabledClicked();
        return;
    }
    engine::Weak<TabSystem> self(this);
    engine::Weak<lm::ATab<Tabs>> clicked(tab);
    auto change = [self, clicked, withRepeat] {
        TabSystem* system = self.Get();
        lm::ATab<Tabs>* target = clicked.Get();
        if (system && target && system->Contains(target)) system->ChangeTab(target, withRepeat);
    };
    if (_nowTab && _nowTab->Tab == Tabs::Shop) {
        if (!_windowsManager) {
            engine::Log::Warning("[TabSystem] no window manager: leaving the shop without its pop-ups");
        } else if (Client::ShopLeaveOffer::TryOpen(*_windowsManager, change)) {
            return;
        }
    }
    change();
}

}  // namespace UI
