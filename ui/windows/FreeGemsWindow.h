#pragma once
// The free-coins pop-up: page 1 offers the remote number of coins for a
// rewarded ad; once it is watched, page 2 shows "+n" and a collect button,
// which flies a coin into the coins counter and closes. The back button
// closes without a reward. The caller's close action runs once the window
// has hidden.
//
//   FreeGemsWindow/Panel/Page1/Title, .../Page1/Coins, .../Page1/Description, .../Page1/Watch
//   FreeGemsWindow/Panel/Page2/Title, .../Page2/Coins, .../Page2/Collect
//   FreeGemsWindow/Panel/CoinPlace/Coin, FreeGemsWindow/Panel/Back
//   FreeGemsWindow/CoinsCounter/CoinsPanel

#include <cstdint>
#include <functional>

#include "engine/core/Event.h"
#include "engine/di/Injection.h"
#include "engine/tween/Sequence.h"
#include "monetisation/ads/AdTypes.h"
#include "ui/windows/BaseWindowAnimatedPosAlpha.h"

namespace engine {
class Text;
}
namespace Client {
class ShopContainer;
}
namespace UI {
class CoinsPanel;
}

namespace lm {

class FreeGemsWindow : public BaseWindowAnimatedPosAlpha, public engine::di::IInjectable {
public:
    static constexpr std::string_view kTypeName = "FreeGemsWindow";
    static constexpr const char* Page1DescriptionTemplateKey = "wnd_free_gems_text_2";

    static void BuildTemplate(engine::Object& root);

    void Inject(const engine::di::Scope& scope) override;
    void Start() override;

    void Initialize(std::function<void()> onClose);
    void OnHided() override;

    void OnClickReward();
    void OnClickCollect();

    bool IsBuying() const { return _isBuying; }
    std::int32_t CoinsCount() const { return _coinsCount; }

private:
    void ShowPageFirst();
    void ShowPageSecond();
    void OnRewardCompleted();
    void AskAgain();
    void HandBack();
    void SetContentInput(bool on);
    void SetCounterShown(bool shown);
    engine::Sequence RewardAnimation();

    Client::ShopContainer* _shopContainer = nullptr;
    UI::CoinsPanel* _coinsPanel = nullptr;
    engine::CanvasGroup* _canvasGroupCounterCoins = nullptr;
    engine::Button* _backButton = nullptr;
    engine::Object* _pivotShowPage1 = nullptr;
    engine::Text* _textPage1CoinsVal = nullptr;
    engine::Text* _page1DescriptionText = nullptr;
    engine::Button* _page1Button = nullptr;
    engine::Object* _pivotShowPage2 = nullptr;
    engine::Text* _textPage2CoinsVal = nullptr;
    engine::Button* _page2Button = nullptr;
    engine::CanvasGroup* _coinsIconCanvasGroup = nullptr;
    engine::RectTransform* _coinIconRectTransform = nullptr;
    engine::RectTransform* _coinIconWrapperRectTransform = nullptr;
    engine::RectTransform* _coinsTopPanelRectTransform = nullptr;

    std::function<void()> _onClose;
    bool _isBuying = false;
    std::int32_t _coinsCount = 0;
    engine::ConnectionSet _openingActions;
    engine::Sequence _flight;
};

}  // namespace lm
