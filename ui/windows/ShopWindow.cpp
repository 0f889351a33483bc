/*
 * Builds the shop and drives one opening of it from product setup to the closing callback.
 * Initialize fills the product views and turns the layouts on, then Show prepares the remove-ads
 * tile and starts a routine that waits a frame before it moves the coin tiles. From then until the
 * entrance ends the layout groups are off, because they and the tweens would set the same
 * positions. Leaving goes through OnBackBtn, which may put an offer in front of the close.
 * OnStartHide releases the products, and OnHided drops the store connection and runs the caller's
 * callback.
 */
#include "ui/windows/ShopWindow.h"

#include <utility>

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/UIFactory.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/canvas/layout/ContentSizeFitter.h"
#include "engine/canvas/layout/HorizontalLayoutGroup.h"
#include "engine/canvas/layout/LayoutElement.h"
#include "engine/canvas/layout/VerticalLayoutGroup.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/tween/CanvasShortcuts.h"
#include "engine/tween/Tweens.h"
#include "game/GameConstants.h"
#include "game/TemplateValues.h"
#include "game/bonus/GiftMenuButton.h"
#include "game/bonus/ShopLeaveOffer.h"
#include "game/economy/CoinsPanel.h"
#include "monetisation/store/StoreManager.h"
#include "runtime/CoroutineManager.h"
#include "services/analytics/AnalyticsManager.h"
#include "ui/shop/ProductView.h"
#include "ui/shop/RemoveAdsProductView.h"
#include "ui/templates/UiTemplate.h"
#include "ui/windows/IWindowsManager.h"

namespace lm {
namespace {
using Products = Client::GameConstants::Products;

// Matched by index with _productViews, so this order is also the order of the tiles from left to
// right.
constexpr const char* kCoinPacks[3] = {Products::CoinsSmallPackKey, Products::CoinsMediumPackKey,
                                       Products::CoinsBigPackKey};

// Gives the object a set preferred height; a flexible height of 0 keeps it from claiming spare
// space in its layout group.
void Fixed(engine::Object& o, float height) {
    auto* element = o.AddComponent<engine::LayoutElement>();
    element->SetPreferredHeight(height);
    element->SetFlexibleHeight(0);
}

}  // namespace

void ShopWindow::BuildTemplate(engine::Object& root) {
    UiTemplate t(root, "Windows/ShopWindow");
    const Client::TemplateValues values("Windows/ShopWindow");
    ShopWindow* w = t.Window<ShopWindow>();
    t.Image("Background", "Backdrop");
    t.Image("DogNoAds", "ShopPuppyNoAds");
    // Last() follows the builder to its newest element, so each pointer has to be taken before the
    // next element is added.
    w->_dogNoAdsPurchaised = &t.Last();
    t.Image("DogAds", "ShopPuppy");
    w->_dogNotAdsNoPurchaised = &t.Last();

    t.Group("Content").With(&w->_bigLayoutGroup).With(&w->_contentSizeFitterBigLayout);
    w->_contentScrollRectTransform = t.Last().GetComponent<engine::RectTransform>();
    t.Group("SpaceBefore");
    w->_spaceBeforeShop = &t.Last();
    Fixed(t.Last(), values.GetFloat("spacerHeight", 40));
    t.End();
    t.Panel("RemoveAds", "ShopRemoveAdsTile").With<engine::Button>();
    w->_removeAdsProductView = t.Last().AddComponent<RemoveAdsProductView>();
    Fixed(t.Last(), values.GetFloat("removeAdsHeight", 330));
    {
        // Fetched while the tile itself is still the last element; after the labels below, Last()
        // would give one of them.
        engine::Button* button = t.Last().GetComponent<engine::Button>();
        engine::Text* price = nullptr;
        t.Label("Title", "ShopTileTitle", "wnd_shop_btn_remove_ads_title_1");
        t.Label("Price", "ShopPrice", "").Bind(price);
        t.Image("Blick", "ShopBlick");
        w->_removeAdsBlick = t.Last().GetComponent<engine::RectTransform>();
        w->_removeAdsProductView->SetParts(price, button);
    }
    t.End();
    t.Group("SpaceAfter");
    w->_spaceAfterShop = &t.Last();
    Fixed(t.Last(), values.GetFloat("spacerHeight", 40));
    t.End();
    t.Group("Coins").With(&w->_coinsHorizontalLayoutGroup);
    Fixed(t.Last(), values.GetFloat("coinsHeight", 420));
    for (int i = 0; i < 3; ++i) {
        t.Panel("Product_" + std::to_string(i), "ShopCoinTile").With<engine::Button>();
        ProductView::Parts parts;
        parts.button = t.Last().GetComponent<engine::Button>();
        auto* view = t.Last().AddComponent<ProductView>();
        t.Image("Coins", "ShopCoinsPicture");
        t.Label("Counter", "ShopCounter", "").Bind(parts.counter);
        t.Image("Shadow", "ShopPriceShadow").Bind(parts.shadow);
        t.Panel("PriceBg", "ShopPriceBg").Bind(parts.priceBg);
        t.Label("Price", "ShopPrice", "").Bind(parts.price);
        t.End();
        t.Image("Sale", "ShopSale").Hidden();
        // The sale badge and the original price start hidden and are handed to the product view
        // together with both background colours.
        parts.saleObject = &t.Last();
        t.Group("OriginalPrice").Hidden();
        parts.originalPriceObject = &t.Last();
        t.Label("Text", "ShopPrice", "").Bind(parts.originalPrice);
        t.End();
        parts.priceBgColor = values.GetColor("priceBgColor", engine::Color{0.25f, 0.64f, 0.3f, 1});
        parts.salePriceBgColor = values.GetColor("salePriceBgColor", engine::Color{0.9f, 0.5f, 0.16f, 1});
        view->SetParts(parts);
        w->_productViews[static_cast<std::size_t>(i)] = view;
        t.End();
    }
    t.End();
    t.End();

    // The layout groups only place their children. With control and expansion off, each child
    // keeps the size it already has.
    w->_bigLayoutGroup->SetChildControl(false, false);
    w->_bigLayoutGroup->SetChildForceExpand(false, false);
    w->_bigLayoutGroup->SetChildAlignment(engine::TextAnchor::UpperCenter);
    w->_contentSizeFitterBigLayout->SetVerticalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
    w->_coinsHorizontalLayoutGroup->SetSpacing(kTileSpacing);
    w->_coinsHorizontalLayoutGroup->SetChildControl(false, false);
    w->_coinsHorizontalLayoutGroup->SetChildForceExpand(false, false);
    w->_coinsHorizontalLayoutGroup->SetChildAlignment(engine::TextAnchor::MiddleLeft);

    auto* panel = engine::UIFactory::CreateObject("CoinsPanel", &root);
    UI::CoinsPanel::BuildTemplate(panel->GetObject());
    w->_coinsPanel = panel->GetObject().GetComponent<UI::CoinsPanel>();
    // Anchored to the middle of the top edge: the default offset puts the panel 300 units to the
    // right of it and 120 below.
    panel->SetAnchors({0.5f, 1}, {0.5f, 1});
    panel->SetAnchoredPosition(values.GetVec2("coinsPanelPos", {300, -120}));

    t.Button("Back", "CloseButton").Bind(w->_closeButton);
    // Built after the content so that it draws over the tiles until PlaceTilesForEntrance has
    // moved them.
    t.Image("FrameLagCover", "Backdrop");
    w->_bgForFrameLag = &t.Last();
}

ShopWindow* ShopWindow::Open(IWindowsManager& windows, const std::string& placement, std::function<void()> onClose) {
    // The lambda borrows placement and onClose by reference, so it has to run before Open returns.
    return windows.OpenWindow<ShopWindow>(
        [&](ShopWindow* shop) { shop->Initialize(placement, std::move(onClose)); });
}

void ShopWindow::InstallShopOpener() {
    UI::CurrencyItemPanel::SetShopOpener(
        [](IWindowsManager& windows, const std::string& placement, std::function<void()> onClosed) {
            Open(windows, placement, std::move(onClosed));
        });
}

// Prepares one opening and has to come before Show: the entrance relies on the layouts and the
// cover being switched on here.
void ShopWindow::Initialize(std::string placement, std::function<void()> onClose) {
    _placement = std::move(placement);
    if (_coinsPanel) _coinsPanel->OnActivate();
    if (_removeAdsProductView) _removeAdsProductView->Initialize(Products::RemoveAdsKey, _placement, "no_ads");
    for (std::size_t i = 0; i < _productViews.size(); ++i)
        if (_productViews[i]) _productViews[i]->Initialize(kCoinPacks[i], _placement, "coins", std::nullopt);
    AnalyticsManager::ShopShow(_placement);
    SetLayoutsEnabled(true);
    if (_bgForFrameLag) _bgForFrameLag->SetActive(true);
    _onClose = std::move(onClose);
    if (_contentScrollRectTransform) _contentScrollRectTransform->SetAnchoredPositionY(0);
    // Listens only while ads are still on, so that a purchase made with the shop open changes the
    // page at once. The handler holds a plain this, which is why both OnHided and OnDestroy
    // disconnect it.
    if (!StoreManager::IsNoAds())
        _noAdsChanged = StoreManager::OnNoAdsChanged.Connect([this](bool isNoAds) { ApplyAdsState(isNoAds); });
    ApplyAdsState(StoreManager::IsNoAds());
}

// Exactly one of the two dogs is active at a time, and the spacers around the remove-ads tile are
// active only while ads are on.
void ShopWindow::ApplyAdsState(bool isNoAds) {
    if (_dogNoAdsPurchaised) _dogNoAdsPurchaised->SetActive(isNoAds);
    if (_dogNotAdsNoPurchaised) _dogNotAdsNoPurchaised->SetActive(!isNoAds);
    if (_spaceBeforeShop) _spaceBeforeShop->SetActive(!isNoAds);
    if (_spaceAfterShop) _spaceAfterShop->SetActive(!isNoAds);
}

// Switches the three layout parts together. They must be off while tweens move the tiles, or a
// layout pass could overwrite the tweened positions.
void ShopWindow::SetLayoutsEnabled(bool enabled) {
    if (_coinsHorizontalLayoutGroup) _coinsHorizontalLayoutGroup->SetEnabled(enabled);
    if (_bigLayoutGroup) _bigLayoutGroup->SetEnabled(enabled);
    if (_contentSizeFitterBigLayout) _contentSizeFitterBigLayout->SetEnabled(enabled);
}

engine::Sequence ShopWindow::Show() {
    if (_removeAdsProductView) {
        engine::RectTransform* tile = _removeAdsProductView->Rect();
        // Hidden by scale until the entrance pops it up. With ads already removed no pop is added,
        // so the tile stays at scale 0.
        tile->SetLocalScale({0, 0});
        // Moves the shine left by one tile width: with a 600 wide tile and the shine at 0 it
        // starts at -600, then sweeps to kBlickEndX.
        if (_removeAdsBlick) _removeAdsBlick->SetAnchoredPositionX(_removeAdsBlick->anchoredPosition().x - tile->sizeDelta().x);
    }
    engine::Sequence show = BaseWindowAnimatedPos::Show();
    // The tiles' entrance runs beside the window's slide and isn't part of the returned sequence,
    // so the window can count as shown before the tiles have settled.
    CoroutineManager::StartCoroutineStatic(TilesEntrance(engine::Weak<ShopWindow>(this)));
    return show;
}

engine::Routine ShopWindow::TilesEntrance(engine::Weak<ShopWindow> self) {
    // Waits one frame with the layouts still on, so that the row and tiles can get their sizes
    // before they are read. The window may be gone afterwards, hence the weak reference.
    engine::NextFrame frame;
    co_await frame;
    if (ShopWindow* w = self.Get()) {
        w->PlaceTilesForEntrance();
        w->PlayTilesEntrance();
    }
}

void ShopWindow::PlaceTilesForEntrance() {
    // Off before the first tile moves; otherwise the row layout could pull the tiles back to their
    // places.
    SetLayoutsEnabled(false);
    for (ProductView* view : _productViews) {
        if (!view) continue;
        engine::RectTransform* rect = view->Rect();
        // The right edge of the row, in the row's own units.
        const engine::RectTransform* row = rect->ParentRect();
        // Every tile starts at the same x, the row's width: in a 900 wide row all three wait at
        // 900.
        rect->SetAnchoredPositionX(row ? row->rect().width : 0.0f);
    }
    // Lifted only now, when the tiles are at their starting points, so the player doesn't see them
    // jump there.
    HideFrameLagCover();
}

void ShopWindow::PlayTilesEntrance() {
    // Ends an entrance still running from an earlier call, so that two sequences don't move the
    // same tiles.
    _entrance.Kill();
    _entrance = engine::Tweens::NewSequence();
    _entrance.SetTarget(this);
    // The first tile's width stands for all three, so the targets below are right only while the
    // tiles are equally wide.
    const float w = _productViews[0] ? _productViews[0]->Rect()->sizeDelta().x : 0.0f;
    for (std::size_t i = 0; i < _productViews.size(); ++i) {
        if (!_productViews[i]) continue;
        const float fi = static_cast<float>(i);
        // Each target is a tile's centre in a row packed from the left. With w = 200 and a spacing
        // of 24 the tiles stop at 100, 324 and 548, starting at 0, 0.1 and 0.2 s. That repeats the
        // row layout's own spacing, so switching it back on shouldn't shift them.
        _entrance.Insert(0.1f * fi, engine::tween::DOAnchorPosX(_productViews[i]->Rect(), w / 2 + w * fi + kTileSpacing * fi, 0.4f)
                                        .SetEase(engine::Ease::OutCirc));
    }
    if (!StoreManager::IsNoAds() && _removeAdsProductView) {
        engine::Sequence pop = engine::Tweens::NewSequence();
        pop.Append(engine::tween::DOScale(_removeAdsProductView->Rect(), 1.0f, 0.5f).SetEase(engine::Ease::OutBack));
        if (_removeAdsBlick)
            pop.Append(engine::tween::DOAnchorPosX(_removeAdsBlick, kBlickEndX, 0.3f).SetEase(engine::Ease::Linear));
        // The pop starts at 0.2 s and takes 0.5 s plus 0.3 s for the shine, so it ends at 1.0 s,
        // after the last coin tile at 0.6 s.
        _entrance.Insert(0.2f, pop);
    }
    // Layouts and input return only when the longest part is over: at about 1.0 s with the pop,
    // 0.6 s without it.
    _entrance.OnComplete([this] {
        SetLayoutsEnabled(true);
        TurnOnContentCanvasGroup();
    });
}

void ShopWindow::TurnOnContentCanvasGroup() {
    if (_contentCanvasGroup) _contentCanvasGroup->SetBlocksRaycasts(true);
}

void ShopWindow::HideFrameLagCover() {
    if (_bgForFrameLag) _bgForFrameLag->SetActive(false);
}

void ShopWindow::OnStartShow() {
    BaseWindowAnimatedPos::OnStartShow();
    OnStartOpenWindow.Invoke();
}

void ShopWindow::OnShowed() {
    BaseWindowAnimatedPos::OnShowed();
    Client::GiftMenuButton::UpdateLastOpenedShopWindowTime();
}

void ShopWindow::OnCloseButtonClicked() { OnBackBtn(); }

// When TryOpen returns true the shop stays open behind the pop-up and closeShop finishes the job
// later; otherwise it closes right away.
void ShopWindow::OnBackBtn() {
    engine::Weak<ShopWindow> self(this);
    auto closeShop = [self] {
        if (ShopWindow* w = self.Get()) w->Close();
    };
    if (_windowsManager && Client::ShopLeaveOffer::TryOpen(*_windowsManager, closeShop)) return;
    Close();
}

// Every close that comes through here is logged under the placement, which is still set because
// OnHided clears it only after the hide.
engine::Sequence ShopWindow::Close() {
    AnalyticsManager::ShopAction(_placement, "close", 0);
    return BaseWindowAnimatedPos::Close();
}

// The product views are released as the hide begins, not when it ends; the next Initialize sets
// them up again.
void ShopWindow::OnStartHide() {
    BaseWindowAnimatedPos::OnStartHide();
    for (ProductView* view : _productViews)
        if (view) view->Dispose();
    if (_removeAdsProductView) _removeAdsProductView->Dispose();
}

void ShopWindow::OnDestroy() {
    _noAdsChanged.Disconnect();
    // The entrance's completion handler uses a plain this, so the sequence must not outlive the
    // window.
    _entrance.Kill();
}

void ShopWindow::OnHided() {
    BaseWindowAnimatedPos::OnHided();
    _isBuying = false;
    if (_coinsPanel) _coinsPanel->OnDeactivate();
    _noAdsChanged.Disconnect();
    // The callback is moved out before it runs, so it runs once per opening, and one set from
    // inside the callback isn't wiped.
    if (auto onClose = std::exchange(_onClose, nullptr)) onClose();
    OnClosedWindow.Invoke();
    _placement.clear();
}

}  // namespace lm
