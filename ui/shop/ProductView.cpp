/*
 * Shows one shop product and runs its purchase. Initialize stores the ids and connects the button,
 * UpdateView draws the price, count and sale look from them, and a click goes through OnClick to
 * ShopPurchase, whose answer comes back in OnBought. The presence of an original product id is
 * what marks a sale. The buying flag is set on the click and cleared by the answer.
 */
#include "ui/shop/ProductView.h"

#include <utility>

#include "engine/canvas/RectTransform.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/core/Weak.h"
#include "engine/di/Scope.h"
#include "game/GameConstants.h"
#include "monetisation/store/StoreManager.h"
#include "services/analytics/AnalyticsManager.h"
#include "ui/shop/ShopPurchase.h"
#include "ui/windows/IWindowsManager.h"

namespace lm {
namespace {
using Products = Client::GameConstants::Products;

bool IsCoinPack(const std::string& id) {
    return id == Products::CoinsSmallPackKey || id == Products::CoinsMediumPackKey || id == Products::CoinsBigPackKey;
}

void Tint(engine::Image* image, engine::Color color, std::optional<float> alpha = std::nullopt) {
    if (!image) return;
    // The colour is a copy, so the shadow's alpha of 0.24 does not reach the background, which is
    // tinted from the same value.
    if (alpha) color.a = *alpha;
    image->SetColor(color);
}

}  // namespace

BuyProductSink ProductView::SinkOf(const std::string& productId) {
    return IsCoinPack(productId) ? BuyProductSink("coins", productId) : BuyProductSink();
}

BuyProductSource ProductView::SourceOf(const std::string& productId) {
    if (!IsCoinPack(productId)) return BuyProductSource();
    return BuyProductSource("coins", productId, "unit", Products::GetCount(productId));
}

void ProductView::Inject(const engine::di::Scope& scope) { _windowsManager = &scope.Resolve<IWindowsManager>(); }

void ProductView::Initialize(std::string productId, std::string placement, std::string action,
                             std::optional<std::string> originalProductId) {
    _productId = std::move(productId);
    _placement = std::move(placement);
    _action = std::move(action);
    _productIdOriginal = std::move(originalProductId);
    if (_parts.button) _click = _parts.button->onClick().Connect([this] { OnClick(); });
    UpdateView();
}

void ProductView::UpdateView(bool /*isNeedTimer*/) {
    if (_parts.price) _parts.price->SetText(StoreManager::GetPriceString(_productId));
    // Kept in a field because OnClick also reports it to analytics.
    _count = Products::GetCount(_productId);
    if (_parts.counter) _parts.counter->SetText(std::to_string(_count));
    const bool sale = _productIdOriginal.has_value();
    if (_parts.originalPriceObject) _parts.originalPriceObject->SetActive(sale);
    if (_parts.saleObject) _parts.saleObject->SetActive(sale);
    const engine::Color bg = sale ? _parts.salePriceBgColor : _parts.priceBgColor;
    Tint(_parts.priceBg, bg);
    Tint(_parts.shadow, bg, kShadowAlpha);
    if (sale && _parts.originalPrice) _parts.originalPrice->SetText(StoreManager::GetPriceString(*_productIdOriginal));
}

void ProductView::ResetOffer() {
    // The id is copied back before the reset, which destroys the string it is read from; after
    // that the tile counts as a regular one.
    if (_productIdOriginal) _productId = *_productIdOriginal;
    _productIdOriginal.reset();
    UpdateView();
}

void ProductView::OnClick() {
    if (_isBuying) return;
    AnalyticsManager::ShopAction(_placement, _action, _count);
    // The store or the no-connection window may call back after this view is gone; the weak
    // reference then gives null and the call does nothing.
    engine::Weak<ProductView> self(this);
    // Set first: a store that answers at once clears it again.
    _isBuying = true;
    const bool started = ShopPurchase::Start(
        _windowsManager, _productId, SinkOf(_productId), SourceOf(_productId),
        [self](bool success) {
            if (ProductView* view = self.Get()) view->OnBought(success);
        },
        [self] {
            if (ProductView* view = self.Get()) view->OnClick();
        });
    // Without a connection or a window manager OnBought is not called, so the flag is cleared
    // here. Otherwise the retry, which enters through OnClick, would stop at the guard at its top.
    if (!started) _isBuying = false;
}

void ProductView::OnBought(bool success) {
    _isBuying = false;
    // Only a successful sale purchase brings the regular product back; after a failed one the sale
    // stays and can be tapped again.
    if (_productIdOriginal && success) ResetOffer();
}

void ProductView::Dispose() {
    _productId.clear();
    _action.clear();
    _placement.clear();
    _click.Disconnect();
    _isBuying = false;
}

engine::RectTransform* ProductView::Rect() const { return GetComponent<engine::RectTransform>(); }

}  // namespace lm
