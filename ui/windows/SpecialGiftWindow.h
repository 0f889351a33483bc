#pragma once
// The special gift: the player picks one of the boxes and wins a random
// number of coins between two remote bounds; then a rewarded ad doubles the
// win, or "no, thanks" keeps it. Either way a coin flies into the coins
// counter and the window closes.
//
//   SpecialGiftWindow/Panel/Title, SpecialGiftWindow/Panel/Gifts/Gift_<i>
//   SpecialGiftWindow/Panel/Selector, .../Panel/Confetti, .../Panel/Reward/Text
//   SpecialGiftWindow/Panel/Buttons/Double, SpecialGiftWindow/Panel/Buttons/NoThanks
//   SpecialGiftWindow/Panel/CoinPlace/Coin, SpecialGiftWindow/CoinsCounter/CoinsPanel

#include <cstdint>
#include <vector>

#include "engine/core/Event.h"
#include "engine/di/Injection.h"
#include "engine/tween/Sequence.h"
#include "ui/windows/BaseWindowAnimatedPosAlpha.h"
#include "ui/windows/GiftWrapper.h"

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

class SpecialGiftWindow : public BaseWindowAnimatedPosAlpha, public engine::di::IInjectable {
public:
    static constexpr std::string_view kTypeName = "SpecialGiftWindow";
    static constexpr int kGiftsCount = 3;

    static void BuildTemplate(engine::Object& root);

    // A uniform draw from the lower to the higher bound, both included,
    // whichever order the two come in.
    static std::int32_t DrawReward(std::int32_t boundA, std::int32_t boundB);

    void Inject(const engine::di::Scope& scope) override;
    void Start() override;

    void Initialize();
    void OnGiftClick(int id);
    void OnRewardBtnClick();

    using BaseWindowAnimatedPosAlpha::Close;
    engine::Sequence Close() override;
    engine::Sequence Hide() override;
    void OnHided() override;

    bool IsBuying() const { return _isBuying; }
    std::int32_t CoinsCount() const { return _coinsCount; }
    const std::vector<GiftWrapper>& Gifts() const { return _gifts; }

private:
    void SelectGiftAnimation(int id);
    void OnRewardCompleted();
    void AskAgain();
    void HandBack();
    engine::Sequence RewardAnimation();
    void SetContentInput(bool on);
    static void SetGroupInput(engine::CanvasGroup* group, bool on);

    Client::ShopContainer* _shopContainer = nullptr;
    UI::CoinsPanel* _coinsPanel = nullptr;
    engine::CanvasGroup* _coinsPanelCanvasGroup = nullptr;
    // Step 1: choose.
    engine::RectTransform* _selectorRectTransform = nullptr;
    engine::CanvasGroup* _selectorCanvasGroup = nullptr;
    std::vector<GiftWrapper> _gifts;
    // Step 2: open.
    engine::CanvasGroup* _cristalIconCanvasGroup = nullptr;
    engine::RectTransform* _cristalIconRectTransform = nullptr;
    engine::RectTransform* _cristalIconWrapperRectTransform = nullptr;
    engine::RectTransform* _cristalsTopPanelRectTransform = nullptr;
    engine::RectTransform* _selectedGiftPlace = nullptr;
    engine::RectTransform* _rewardEndPlace = nullptr;
    engine::RectTransform* _confettiEndPlace = nullptr;
    engine::CanvasGroup* _confettiCanvasGroup = nullptr;
    engine::CanvasGroup* _rewardCanvasGroup = nullptr;
    engine::Text* _rewardText = nullptr;
    // Step 3: double or decline.
    engine::CanvasGroup* _buttonsCanvasGroup = nullptr;
    engine::Button* _rewardButton = nullptr;
    engine::Button* _noThanksButton = nullptr;

    bool _isBuying = false;
    std::int32_t _coinsCount = 0;
    engine::ConnectionSet _openingActions;
    engine::Sequence _selection;
    engine::Sequence _flight;
};

}  // namespace lm
