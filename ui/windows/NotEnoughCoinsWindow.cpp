/*
 * Runs two ways to get coins, a store purchase and a rewarded ad, through one shared lock: the
 * _isBuying flag plus the content group's input. Both handlers return at once while the flag is
 * set, and the result callbacks decide whether to close, unlock or open the oops window. Callbacks
 * hold weak references, because a store or ad answer can arrive after the window is gone.
 * Initialize must run before each show, since Close leaves input switched off.
 */
#include "ui/windows/NotEnoughCoinsWindow.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/core/Weak.h"
#include "engine/di/Scope.h"
#include "game/GameConstants.h"
#include "game/RemoteKey.h"
#include "game/economy/ShopContainer.h"
#include "monetisation/ads/AdsManager.h"
#include "monetisation/store/StoreManager.h"
#include "runtime/NetworkConnectionChecker.h"
#include "runtime/extensions/StringExtensions.h"
#include "runtime/extensions/TextFormat.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/remoteconfig/RemoteConfigManager.h"
#include "ui/popups/OopsWindow.h"
#include "ui/templates/UiTemplate.h"
#include "ui/windows/IWindowsManager.h"

namespace lm {
namespace {
using Products = Client::GameConstants::Products;
constexpr const char* kCoins = "coins";

// Read afresh on each call, for the button's title and again when the reward is given.
int RewardCount() { return RemoteConfigManager<RemoteKey>::GetInt(RemoteKey::not_enough_coins_reward_count); }
}  // namespace

void NotEnoughCoinsWindow::BuildTemplate(engine::Object& root) {
    UiTemplate t(root, "Windows/NotEnoughCoinsWindow");
    NotEnoughCoinsWindow* w = t.Window<NotEnoughCoinsWindow>();
    t.Panel("Panel", "PopupPanel")
        .Label("Title", "Title", "not_enough_coins_title")
        .Label("Description", "Body", "not_enough_coins_subtitle")
        .Panel("Buy", "GreenButton").With<engine::Button>(&w->_buyButton)
            .Label("Title", "GreenButton", "").Bind(w->_buyTitleText)
            .Label("Price", "BadgeText", "").Bind(w->_priceText)
        .End()
        .Panel("Reward", "BlueButton").With<engine::Button>(&w->_rewardButton)
            .Label("Title", "BlueButton", "").Bind(w->_rewardTitleText)
        .End()
        .Button("Close", "CloseButton").Bind(w->_closeButton)
        .End();
}

void NotEnoughCoinsWindow::Inject(const engine::di::Scope& scope) {
    _shopContainer = &scope.Resolve<Client::ShopContainer>();
}

void NotEnoughCoinsWindow::Awake() {
    BaseWindowAnimatedPosAlpha::Awake();
    if (_buyButton) _buyButton->onClick().Add([this] { OnClickBuyByMoney(); });
    if (_rewardButton) _rewardButton->onClick().Add([this] { OnRewardBtnClick(); });
}

void NotEnoughCoinsWindow::Initialize() {
    // Undoes the switch-off made by Close, which would otherwise leave a reused window deaf to
    // taps.
    SetContentInput(true);
    if (_priceText) _priceText->SetText(StoreManager::GetPriceString(Products::CoinsSmallPackKey));
    if (_rewardTitleText)
        _rewardTitleText->SetText(FormatText(StringExtensions::Translate(RewardButtonTitleTemplateKey), RewardCount()));
    if (_buyTitleText)
        _buyTitleText->SetText(
            FormatText(StringExtensions::Translate(ButtonTitleTemplateKey), Products::CoinsSmallPackCount));
    AnalyticsManager::OutOfCoinsPopupShow();
    _isBuying = false;
}

void NotEnoughCoinsWindow::SetContentInput(bool on) {
    if (_contentCanvasGroup) _contentCanvasGroup->SetBlocksRaycasts(on);
}

// Offline, neither the flag nor the input is touched, and the oops window gets this same method as
// its retry, so the connection is checked again on each attempt.
void NotEnoughCoinsWindow::OnClickBuyByMoney() {
    if (_isBuying) return;
    if (!NetworkConnectionChecker::IsConnectionReachable()) {
        // Online, the store records the purchase under its placement.
        AnalyticsManager::OutOfCoinsPopupAction("buy");
        ShowOops(&NotEnoughCoinsWindow::OnClickBuyByMoney);
        return;
    }
    // The lock is taken before the request goes out, so a callback that ran at once would still
    // have the last word on the flag and input.
    _isBuying = true;
    SetContentInput(false);
    engine::Weak<NotEnoughCoinsWindow> self(this);
    StoreManager::BuyProduct(Products::CoinsSmallPackKey, Client::GameConstants::PurchasePlacement::NotEnoughCoinsPopup,
                             BuyProductSink(kCoins, Products::CoinsSmallPackKey),
                             {BuyProductSource(kCoins, Products::CoinsSmallPackKey, "unit", Products::CoinsSmallPackCount)},
                             [self](bool success) {
                                 if (NotEnoughCoinsWindow* w = self.Get()) w->OnBought(success);
                             });
}

// On success input is not turned back on, so the buttons stay dead while the window hides.
void NotEnoughCoinsWindow::OnBought(bool success) {
    _isBuying = false;
    if (success) Close();
    else SetContentInput(true);
}

void NotEnoughCoinsWindow::OnRewardBtnClick() {
    if (_isBuying) return;
    SetContentInput(false);
    AnalyticsManager::OutOfCoinsPopupAction("ads");
    _isBuying = true;
    engine::Weak<NotEnoughCoinsWindow> self(this);
    AdsManager::ShowRewardedOrInter(Client::GameConstants::AdsPlacement::NotEnoughCoinsWindow,
                                    [self](RewardResult result) {
                                        if (NotEnoughCoinsWindow* w = self.Get()) w->OnRewardResult(result);
                                    });
}

// A finished ad keeps _isBuying set until OnHided, which bars another request during the closing
// animation. A cancelled ad unlocks the window quietly. Any other result opens the oops window
// with the lock still held, and the player's choice there releases it.
void NotEnoughCoinsWindow::OnRewardResult(RewardResult result) {
    if (result == RewardResult::Finished) return GiveReward();
    if (result == RewardResult::Canceled) {
        _isBuying = false;
        SetContentInput(true);
        return;
    }
    ShowOops(&NotEnoughCoinsWindow::OnRewardBtnClick);
}

// Takes the handler as a member pointer so that the purchase and the ad share one oops flow.
void NotEnoughCoinsWindow::ShowOops(void (NotEnoughCoinsWindow::*retry)()) {
    if (!_windowsManager) return;
    engine::Weak<NotEnoughCoinsWindow> self(this);
    _windowsManager->OpenWindow<OopsWindow>()->Initialize(
        [self, retry] {
            if (NotEnoughCoinsWindow* w = self.Get()) {
                // Must come before the retry: after a failed ad the flag is still set, and the
                // handler would return without doing anything.
                w->_isBuying = false;
                (w->*retry)();
            }
        },
        [self] {
            if (NotEnoughCoinsWindow* w = self.Get()) {
                w->_isBuying = false;
                w->SetContentInput(true);
            }
        });
}

void NotEnoughCoinsWindow::GiveReward() {
    // Read once here, so the coins added and the amount reported to analytics are the same number.
    const int amount = RewardCount();
    if (_shopContainer) _shopContainer->AddCurrencyCount(Client::CurrencyType::Coin, amount, true);
    AnalyticsManager::SsValueGet(BuyProductSink(), BuyProductSource(kCoins, kRewardProduct, "unit", amount));
    Close();
}

// Input goes off first, so nothing in the content can be tapped during the hide. Purchase and
// reward end here too, so "close" is also reported after "ads".
engine::Sequence NotEnoughCoinsWindow::Close() {
    SetContentInput(false);
    AnalyticsManager::OutOfCoinsPopupAction("close");
    return BaseWindowAnimatedPosAlpha::Close();
}

void NotEnoughCoinsWindow::OnHided() {
    BaseWindowAnimatedPosAlpha::OnHided();
    // Needed after a reward, which closes the window without clearing the flag itself.
    _isBuying = false;
}

}  // namespace lm
