#pragma once
// The Shop tab: the shop window's content as its page, prepared for the
// placement "main_icon" each time the tab becomes current.

#include "ui/tabbar/Tabs.h"
#include "ui/tabs/AClickableTab.h"
#include "ui/tabs/AMonoPageAnimator.h"

namespace lm {
class ShopWindow;
}

namespace UI {

class TabButton;

class ShopTab : public lm::AClickableTab<Tabs> {
public:
    static constexpr const char* kPlacement = "main_icon";

    void SetParts(lm::AMonoPageAnimator* pageAnimator, TabButton* tabButton, lm::ShopWindow* shopWindow) {
        _pageAnimator = pageAnimator;
        _tabButton = tabButton;
        _shopWindow = shopWindow;
    }

    lm::IPageAnimator* PageAnimator() const override { return _pageAnimator; }
    void SetActiveBadge(bool /*active*/) override {}
    void SetActiveView(bool /*active*/) override {}
    void SetActiveTab(bool active) override;

private:
    lm::AMonoPageAnimator* _pageAnimator = nullptr;
    TabButton* _tabButton = nullptr;
    lm::ShopWindow* _shopWindow = nullptr;
};

}  // namespace UI
