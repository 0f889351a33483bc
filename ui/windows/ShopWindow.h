#pragma once
// The shop: a remove-ads tile and three coin packs (small, medium, big), a
// coins panel, and a puppy that differs once ads are removed. Opened as a
// window (a placement per opener) and shown as the shop tab's page. Leaving
// it with a rewarded ad ready may first offer the bonus gift, or tell once a
// day that none is left; the shop closes when that pop-up closes.
//
// The entrance slides the window in, then the coin tiles come in from the
// right edge of their row one after another and the remove-ads tile pops up
// with its shine (while ads are on). A cover hides the tiles until they are
// placed for it.
//
//   ShopWindow/Back, ShopWindow/CoinsPanel, ShopWindow/DogNoAds, ShopWindow/DogAds,
//   ShopWindow/Content/RemoveAds (Price, Blick), ShopWindow/Content/Coins/Product_<i>
//   (Counter, PriceBg/Price), ShopWindow/FrameLagCover

#include <array>
#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "ui/windows/BaseWindowAnimatedPos.h"

namespace engine {
class ContentSizeFitter;
class HorizontalLayoutGroup;
class VerticalLayoutGroup;
}  // namespace engine
namespace UI {
class CoinsPanel;
}

namespace lm {

class ProductView;
class RemoveAdsProductView;

class ShopWindow : public BaseWindowAnimatedPos {
public:
    static constexpr std::string_view kTypeName = "ShopWindow";
    static constexpr std::string_view ClassName = kTypeName;
    static constexpr float kTileSpacing = 24.0f;
    static constexpr float kBlickEndX = -85.0f;

    static void BuildTemplate(engine::Object& root);
    // Opens the shop for a placement; onClose runs once it has hidden.
    static ShopWindow* Open(IWindowsManager& windows, const std::string& placement, std::function<void()> onClose);
    // Makes Open the currency panels' way to the shop.
    static void InstallShopOpener();

    // Raised when a shop starts to show, and after one hid.
    static inline engine::Event<> OnStartOpenWindow;
    static inline engine::Event<> OnClosedWindow;

    // One opening; onClose (may be empty) runs once the window has hidden.
    void Initialize(std::string placement, std::function<void()> onClose);

    using BaseWindowAnimatedPos::Close;
    engine::Sequence Show() override;
    engine::Sequence Close() override;
    void OnStartShow() override;
    void OnShowed() override;
    void OnStartHide() override;
    void OnHided() override;
    // The back button and the device's back.
    void OnCloseButtonClicked() override;
    void OnBackBtn();
    void OnDestroy() override;

    // The content takes input again (the shop tab's page, the end of the entrance).
    void TurnOnContentCanvasGroup();
    // The cover over the tiles goes (the shop tab's page, which plays no entrance).
    void HideFrameLagCover();

    const std::string& Placement() const { return _placement; }
    const std::array<ProductView*, 3>& ProductViews() const { return _productViews; }
    RemoveAdsProductView* RemoveAdsView() const { return _removeAdsProductView; }
    UI::CoinsPanel* CoinsPanel() const { return _coinsPanel; }

private:
    void ApplyAdsState(bool isNoAds);
    void SetLayoutsEnabled(bool enabled);
    static engine::Routine TilesEntrance(engine::Weak<ShopWindow> self);
    void PlaceTilesForEntrance();
    void PlayTilesEntrance();

    UI::CoinsPanel* _coinsPanel = nullptr;
    std::array<ProductView*, 3> _productViews{};
    RemoveAdsProductView* _removeAdsProductView = nullptr;
    engine::RectTransform* _removeAdsBlick = nullptr;
    engine::HorizontalLayoutGroup* _coinsHorizontalLayoutGroup = nullptr;
    engine::VerticalLayoutGroup* _bigLayoutGroup = nullptr;
    engine::ContentSizeFitter* _contentSizeFitterBigLayout = nullptr;
    engine::RectTransform* _contentScrollRectTransform = nullptr;
    engine::Object* _dogNoAdsPurchaised = nullptr;
    engine::Object* _dogNotAdsNoPurchaised = nullptr;
    engine::Object* _spaceBeforeShop = nullptr;
    engine::Object* _spaceAfterShop = nullptr;
    engine::Object* _bgForFrameLag = nullptr;

    std::string _placement;
    std::function<void()> _onClose;
    bool _isBuying = false;
    engine::Connection _noAdsChanged;
    engine::Sequence _entrance;
};

}  // namespace lm
