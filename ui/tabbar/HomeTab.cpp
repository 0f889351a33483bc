/*
 * Passes the tab's active state on to its button.
 */
#include "ui/tabbar/HomeTab.h"

#include "ui/tabbar/TabButton.h"

namespace UI {

void HomeTab::SetActiveTab(bool active) {
    if (_tabButton) _tabButton->SetActiveTab(active);
}

}  // namespace UI
