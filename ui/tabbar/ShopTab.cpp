/*
 * Forwards the active state to the button and, only when activating, initializes the shop window.
 */
#include "ui/tabbar/ShopTab.h"

#include "ui/tabbar/TabButton.h"
#include "ui/windows/ShopWindow.h"

namespace UI {

void ShopTab::SetActiveTab(bool active) {
    if (_tabButton) _tabButton->SetActiveTab(active);
    if (active && _shopWindow) _shopWindow->Initialize(kPlacement, nullptr);
}

}  // namespace UI
