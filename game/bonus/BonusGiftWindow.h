#pragma once
// The bonus gift offered on leaving the shop: page one offers coins for a
// rewarded ad (the gifts left today in its description); page two, once the
// ad has paid, shows the coins won and a countdown to the next gift, and its
// collect button flies a coin into the top coins panel before the window
// closes. A cancelled ad returns to page one; any other failure opens the
// no-connection window, whose retry asks for the ad again. Every way out
// closes the window with the opener's action, run once when it has hidden.
// The countdown runs on the window's own object.
//
//   BonusGiftWindow/Panel/Close, .../Panel/Page1/Description, .../Panel/Page1/Take,
//   .../Panel/Page1/No, .../Panel/Page2/Coins, .../Panel/Page2/Description,
//   .../Panel/Page2/Collect, BonusGiftWindow/CoinsPanel

#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/di/Injection.h"
#include "engine/routine/Routine.h"
#include "ui/windows/BaseWindowAnimatedPosAlpha.h"

namespace engine {
class Button;
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace engine
namespace UI {
class CoinsPanel;
}

namespace Client {

class ShopContainer;

class BonusGiftWindow : public lm::BaseWindowAnimatedPosAlpha, public engine::di::IInjectable {
public:
    static constexpr std::string_view kTypeName = "BonusGiftWindow";
    static constexpr const char* Page1ButtonGet = "wnd_bonus_gift_btn_get_text_1";
    static constexpr const char* kPlacement = "bonus_gift_rewarded";

    static void BuildTemplate(engine::Object& root);

    void Inject(const engine::di::Scope& scope) override;
    void Initialize(std::function<void()> onClose);
    void OnHided() override;
    void OnCloseButtonClicked() override;

    void OnClickReward();
    void OnClickNo();
    void OnClickCollect();
    void OnClickClose();

    void Awake() override;

    bool IsBuying() const { return _isBuying; }
    bool IsWorkCoroutine() const { return _isWorkCoroutine; }

private:
    void ShowPage1();
    void ShowPage2(std::int32_t amount);
    void OnRewardCompleted();
    void UpdateDescription();
    void SetContentInput(bool on);
    void CloseWithCallback();
    engine::Sequence CoinFlight();
    static engine::Routine Countdown(engine::Weak<BonusGiftWindow> self);

    ShopContainer* _shopContainer = nullptr;
    UI::CoinsPanel* _coinsPanel = nullptr;
    engine::Button* _rewardBtn = nullptr;
    engine::Button* _noBtn = nullptr;
    engine::Button* _collectBtn = nullptr;
    engine::Object* _pivotShowPage1 = nullptr;
    engine::Object* _pivotShowPage2 = nullptr;
    engine::Text* _descriptionTitle = nullptr;
    engine::Text* _rewardBtnTitle = nullptr;
    engine::Text* _textPage2CoinsVal = nullptr;
    engine::Text* _page2Description = nullptr;
    engine::RectTransform* _coinIconRectTransform = nullptr;
    engine::CanvasGroup* _coinsIconCanvasGroup = nullptr;
    engine::RectTransform* _coinIconWrapperRectTransform = nullptr;
    engine::RectTransform* _coinsTopPanelRectTransform = nullptr;

    bool _isBuying = false;
    std::function<void()> _onClose;
    bool _isWorkCoroutine = false;
    engine::ConnectionSet _buttons;
};

}  // namespace Client
