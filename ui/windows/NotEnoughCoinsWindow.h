#pragma once
// Offered when a hint or a skip costs more coins than the player has: the
// small coin pack for money, or coins for a rewarded ad. One request runs at
// a time; a purchase or a reward that succeeds closes the window, anything
// else leaves it open and taking input again. Every way out reports "close".
//
//   NotEnoughCoinsWindow/Panel/Title, .../Panel/Description,
//   .../Panel/Buy (with Buy/Title and Buy/Price), .../Panel/Reward (with
//   Reward/Title), .../Panel/Close

#include <string_view>

#include "engine/di/Injection.h"
#include "monetisation/ads/AdTypes.h"
#include "ui/windows/BaseWindowAnimatedPosAlpha.h"

namespace engine {
class Text;
}
namespace Client {
class ShopContainer;
}

namespace lm {

class NotEnoughCoinsWindow : public BaseWindowAnimatedPosAlpha, public engine::di::IInjectable {
public:
    static constexpr std::string_view kTypeName = "NotEnoughCoinsWindow";
    static constexpr const char* ButtonTitleTemplateKey = "not_enough_coins_btn_1";
    static constexpr const char* RewardButtonTitleTemplateKey = "not_enough_coins_btn_2";
    // The source the analytics get for the coins of a watched ad.
    static constexpr const char* kRewardProduct = "not_enough_coins_reward";

    static void BuildTemplate(engine::Object& root);

    void Inject(const engine::di::Scope& scope) override;
    void Initialize();

    void OnClickBuyByMoney();
    void OnRewardBtnClick();

    using BaseWindowAnimatedPosAlpha::Close;
    engine::Sequence Close() override;
    void OnHided() override;
    void Awake() override;

    bool IsBuying() const { return _isBuying; }

private:
    void OnBought(bool success);
    void OnRewardResult(RewardResult result);
    void GiveReward();
    // The oops window: its retry asks again, its close gives the window back.
    void ShowOops(void (NotEnoughCoinsWindow::*retry)());
    void SetContentInput(bool on);

    Client::ShopContainer* _shopContainer = nullptr;
    engine::Text* _priceText = nullptr;
    engine::Button* _buyButton = nullptr;
    engine::Text* _buyTitleText = nullptr;
    engine::Button* _rewardButton = nullptr;
    engine::Text* _rewardTitleText = nullptr;
    bool _isBuying = false;
};

}  // namespace lm
