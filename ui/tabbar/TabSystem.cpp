/*
 * Builds the tab bar's object tree and decides what a click on a tab leads to. BuildTemplate makes
 * the pages before the bar, because each tab is given its page's animator, then hands the bar and
 * tabs to the TabSystem component. The base class drives the rest: its Start selects Home and
 * calls InitializeTabs, and the tabs report clicks to OnClickTab. A click may be dropped, passed
 * to a switched-off tab or held back by a pop-up before it reaches ChangeTab.
 */
#include "ui/tabbar/TabSystem.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/UIFactory.h"
#include "engine/canvas/events/EventTrigger.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/core/Log.h"
#include "engine/core/Weak.h"
#include "engine/di/Scope.h"
#include "game/TemplateValues.h"
#include "game/bonus/GiftMenuButton.h"
#include "game/bonus/ShopLeaveOffer.h"
#include "game/economy/CoinsPanel.h"
#include "ui/tabbar/HomePageAnimator.h"
#include "ui/tabbar/HomeTab.h"
#include "ui/tabbar/ShopTab.h"
#include "ui/tabbar/ShopTabAnimator.h"
#include "ui/tabbar/TabButton.h"
#include "ui/screen/BannerAreaOffset.h"
#include "ui/templates/UiTemplate.h"
#include "ui/windows/ShopWindow.h"
#include "ui/tabs/IDissabledTab.h"
#include "ui/windows/IWindowsManager.h"

namespace UI {
namespace {

// A sub-template built on a new child, placed from the values.
engine::RectTransform* Embed(engine::Object& parent, const char* name, void (*build)(engine::Object&)) {
    engine::RectTransform* rect = engine::UIFactory::CreateObject(name, &parent);
    build(rect->GetObject());
    return rect;
}

// The panel opened here is closed before returning, so the builder's open container is unchanged
// and the next button becomes a sibling.
TabButton* MakeTabButton(lm::UiTemplate& t, const std::string& name, const char* textKey,
                         const Client::TemplateValues& values) {
    t.Panel(name, "TabButton");
    auto* button = t.Last().AddComponent<TabButton>();
    engine::Graphic* bg = t.Last().GetComponent<engine::Image>();
    engine::Text* title = nullptr;
    t.Label("Label", "TabButton", textKey).Bind(title);
    t.Image("Shadow", "TabShadow");
    // Taken before End, which moves Last() from the shadow back to the panel.
    engine::Object* shadow = &t.Last();
    t.End();
    button->SetParts(title, bg, shadow, nullptr,
                     {values.GetColor("normalTextColor", engine::Color{0.35f, 0.31f, 0.41f, 1}),
                      values.GetColor("highlightedTextColor", engine::Color::White()),
                      values.GetColor("disabledTextColor", engine::Color{0.6f, 0.6f, 0.6f, 1}),
                      values.GetColor("normalBgColor", engine::Color{0.92f, 0.9f, 0.86f, 1}),
                      values.GetColor("highlightedBgColor", engine::Color{0.25f, 0.64f, 0.3f, 1}),
                      values.GetColor("disabledBgColor", engine::Color{0.8f, 0.8f, 0.8f, 1})});
    button->SetTransition(engine::SelectableTransition::None);
    return button;
}

}  // namespace

void TabSystem::BuildTemplate(engine::Object& root) {
    lm::UiTemplate t(root, kTemplateName);
    const Client::TemplateValues values(kTemplateName);
    root.GetOrAddComponent<engine::RectTransform>()->SetStretch();
    auto* system = root.AddComponent<TabSystem>();

    t.Group("Pages");
    t.Group("Home");
    engine::Object& homePage = t.Last();
    auto* homeGroup = homePage.AddComponent<engine::CanvasGroup>();
    auto* homeAnimator = homePage.AddComponent<HomePageAnimator>();
    engine::RectTransform* logo = nullptr;
    engine::RectTransform* message = nullptr;
    t.Label("Logo", "Title", "main_menu_logo_title_1").Bind(logo);
    t.Label("Message", "Title", "main_menu_logo_title_2").Bind(message);
    homeAnimator->SetParts(homeGroup, logo, message);
    // Embed creates its child without the builder, so this template's layout entries do not reach
    // it and its place is set here. From the top centre, {300, -120} lies 300 units right and 120
    // down.
    engine::RectTransform* coins = Embed(homePage, "CoinsPanel", &CoinsPanel::BuildTemplate);
    coins->SetAnchors({0.5f, 1}, {0.5f, 1});
    coins->SetAnchoredPosition(values.GetVec2("coinsPanelPos", {300, -120}));
    engine::RectTransform* gift = Embed(homePage, "GiftButton", &Client::GiftMenuButton::BuildTemplate);
    gift->SetAnchoredPosition(values.GetVec2("giftButtonPos", {0, -300}));
    t.End();

    t.Group("Shop");
    engine::Object& shopPage = t.Last();
    auto* shopGroup = shopPage.AddComponent<engine::CanvasGroup>();
    auto* shopAnimator = shopPage.AddComponent<ShopTabAnimator>();
    engine::RectTransform* shopRect = Embed(shopPage, "ShopWindow", &lm::ShopWindow::BuildTemplate);
    auto* shop = shopRect->GetObject().GetComponent<lm::ShopWindow>();
    if (engine::Object* back = shopRect->GetObject().Find("Back")) back->SetActive(false);
    shopAnimator->SetParts(shopGroup, shop);
    t.End();
    t.End();

    t.Panel("Bar", "TabBarPanel");
    auto* bar = t.Last().GetComponent<engine::RectTransform>();
    // Anchor and pivot at the bottom centre with y 0 rest the bar's lower edge on the root's. The
    // base hides the bar at minus its height minus 33, so a bar 200 high goes to -233, fully below
    // that edge.
    bar->SetAnchors({0.5f, 0}, {0.5f, 0});
    bar->SetPivot({0.5f, 0});
    bar->SetAnchoredPosition({0, 0});
    // Above the banner while it shows.
    t.Last().AddComponent<lm::BannerAreaOffset>();
    TabButton* homeButton = MakeTabButton(t, "Home", "menu_tab_home", values);
    engine::Object& homeTabObject = homeButton->GetObject();
    auto* homeTab = homeTabObject.AddComponent<HomeTab>();
    homeTab->Tab = Tabs::Home;
    homeTab->SetParts(homeAnimator, homeButton);
    // Qualified because HomeTab's own SetParts hides the base's. With a null off button,
    // SetLocked(true) empties the trigger and adds no handler, so clicks are not reported.
    homeTab->lm::AClickableTab<Tabs>::SetParts(homeTabObject.AddComponent<engine::EventTrigger>(), nullptr);
    TabButton* shopButton = MakeTabButton(t, "Shop", "menu_tab_shop", values);
    engine::Object& shopTabObject = shopButton->GetObject();
    auto* shopTab = shopTabObject.AddComponent<ShopTab>();
    shopTab->Tab = Tabs::Shop;
    shopTab->SetParts(shopAnimator, shopButton, shop);
    shopTab->lm::AClickableTab<Tabs>::SetParts(shopTabObject.AddComponent<engine::EventTrigger>(), nullptr);
    t.End();

    // The list order gives the direction of a change: Home (index 0) to Shop (index 1) is forward,
    // so Home hides with Side::Left and Shop shows with Side::Right.
    system->SetTabs(bar, {homeTab, shopTab});
}

void TabSystem::Inject(const engine::di::Scope& scope) { _windowsManager = &scope.Resolve<lm::IWindowsManager>(); }

void TabSystem::InitializeTabs() {
    // The base unlocks every tab, so the locks are set after it. ShowNow and ShowNowFast come
    // through here too and pick up active states changed since Start.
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
    // A pop-up may run the change much later. Weak references turn it into a no-op if the bar or
    // the tab is gone by then, and Contains drops a tab no longer in the bar.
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
            // The pop-up now holds the change and runs it when it closes; falling through would
            // switch the tab at once as well.
            return;
        }
    }
    change();
}

}  // namespace UI
