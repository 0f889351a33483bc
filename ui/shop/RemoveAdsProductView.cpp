/*
 * Offers the product that removes ads and hides its own object once the store reports them gone.
 * Initialize connects the button and draws the price, a click starts the purchase through
 * ShopPurchase, and OnBought sets the visibility. The buying flag covers the time from click to
 * answer, and taps in between are ignored.
 */
#include "ui/shop/RemoveAdsProductView.h"

#include <utility>

#include "engine/canvas/RectTransform.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/core/Weak.h"
#include "engine/di/Scope.h"
#include "monetisation/store/StoreManager.h"
#include "services/analytics/AnalyticsManager.h"
#include "ui/shop/ShopPurchase.h"
#include "ui/windows/IWindowsManager.h"

namespace lm {

void RemoveAdsProductView::Inject(const engine::di::Scope& scope) {
    _windowsManager = &scope.Resolve<IWindowsManager>();
}

void RemoveAdsProductView::Initialize(std::string productId, std::string placement, std::string action) {
    // With ads already removed, the call ends before any id is stored or the button connected.
    if (StoreManager::IsNoAds()) {
        GetObject().SetActive(false);
        return;
    }
    _productId = std::move(productId);
    _placement = std::move(placement);
    _action = std::move(action);
    if (_button) _click = _button->onClick().Connect([this] { OnClick(); });
    UpdateView();
}

void RemoveAdsProductView::UpdateView() {
    if (_price) _price->SetText(StoreManager::GetPriceString(_productId));
}

void RemoveAdsProductView::OnClick() {
    if (_isBuying) return;
    AnalyticsManager::ShopAction(_placement, _action, 1);
    // The callbacks may run after this view is gone, so they reach it through a weak reference.
    engine::Weak<RemoveAdsProductView> self(this);
    // Set first: a store that answers at once clears it again.
    _isBuying = true;
    const bool started = ShopPurchase::Start(
        _windowsManager, _productId, BuyProductSink("no_ads", _productId),
        BuyProductSource("no_ads", _productId, "unit", 1),
        [self](bool success) {
            if (RemoveAdsProductView* view = self.Get()) view->OnBought(success);
        },
        [self] {
            if (RemoveAdsProductView* view = self.Get()) view->OnClick();
        });
    // A purchase that did not start brings no OnBought, so the flag is cleared here and a retry
    // can pass the guard.
    if (!started) _isBuying = false;
}

void RemoveAdsProductView::OnBought(bool /*success*/) {
    _isBuying = false;
    // The store's state decides, not the result passed in: after a failed purchase the tile stays
    // visible as long as ads are not removed.
    GetObject().SetActive(!StoreManager::IsNoAds());
}

void RemoveAdsProductView::Dispose() {
    _productId.clear();
    _action.clear();
    _placement.clear();
    _click.Disconnect();
    _isBuying = false;
}

engine::RectTransform* RemoveAdsProductView::Rect() const { return GetComponent<engine::RectTransform>(); }

}  // namespace lm
