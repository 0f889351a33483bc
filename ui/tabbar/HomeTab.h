#pragma once
// The Home tab of the bar: the home page and the tab's button look.

#include "ui/tabbar/Tabs.h"
#include "ui/tabs/AClickableTab.h"
#include "ui/tabs/AMonoPageAnimator.h"

namespace UI {

class TabButton;

class HomeTab : public lm::AClickableTab<Tabs> {
public:
    void SetParts(lm::AMonoPageAnimator* pageAnimator, TabButton* tabButton) {
        _pageAnimator = pageAnimator;
        _tabButton = tabButton;
    }

    lm::IPageAnimator* PageAnimator() const override { return _pageAnimator; }
    void SetActiveBadge(bool /*active*/) override {}
    void SetActiveView(bool /*active*/) override {}
    void SetActiveTab(bool active) override;

private:
    lm::AMonoPageAnimator* _pageAnimator = nullptr;
    TabButton* _tabButton = nullptr;
};

}  // namespace UI
