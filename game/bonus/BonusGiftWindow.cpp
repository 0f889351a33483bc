/*
 * Runs a two-page gift window: page 1 offers coins for watching an ad, page 2 shows the amount won
 * and a countdown to the next gift. A finished ad credits the coins at once and switches to page
 * 2, where Collect flies a coin icon to the coins panel and then closes the window. Initialize has
 * to run for each showing, as it stores the close callback and selects page 1; OnHided clears the
 * flags for the next one. _isBuying blocks a second ad request, and _isWorkCoroutine keeps the
 * countdown going. The ad callbacks and the countdown hold the window weakly, since it may be gone
 * when they resume.
 */
#include "game/bonus/BonusGiftWindow.h"

#include <utility>

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/UIFactory.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/di/Scope.h"
#include "engine/tween/CanvasShortcuts.h"
#include "engine/tween/Tweens.h"
#include "game/RemoteKey.h"
#include "game/TemplateValues.h"
#include "game/bonus/GiftMenuButton.h"
#include "game/economy/CoinsPanel.h"
#include "game/economy/RewardsAfterShopLogic.h"
#include "game/economy/ShopContainer.h"
#include "monetisation/ads/AdsManager.h"
#include "runtime/extensions/StringExtensions.h"
#include "runtime/extensions/TextFormat.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/remoteconfig/RemoteConfigManager.h"
#include "ui/audio/AudioKeys.h"
#include "ui/audio/AudioManager.h"
#include "ui/popups/OopsWindow.h"
#include "ui/templates/UiTemplate.h"
#include "ui/windows/IWindowsManager.h"

namespace Client {
namespace {
using Remote = lm::RemoteConfigManager<lm::RemoteKey>;
using Scripts::RewardsAfterShopLogic;
}  // namespace

void BonusGiftWindow::BuildTemplate(engine::Object& root) {
    lm::UiTemplate t(root, "Windows/BonusGiftWindow");
    const TemplateValues values("Windows/BonusGiftWindow");
    BonusGiftWindow* w = t.Window<BonusGiftWindow>();
    t.Panel("Panel", "PopupPanel")
        .Image("Icon", "BonusGiftIcon")
        .Button("Close", "CloseButton").Bind(w->_closeButton)
        .Group("Page1");
    // Last() has to be read straight after the group is made, before the next call on the builder
    // adds another node.
    w->_pivotShowPage1 = &t.Last();
    t.Label("Title", "Title", "bonus_gift_title")
        .Label("Description", "Body", "").Bind(w->_descriptionTitle)
        .Panel("Take", "GreenButton").With<engine::Button>().Bind(w->_rewardBtn)
            .Label("Label", "GreenButton", "").Bind(w->_rewardBtnTitle)
        .End()
        .Button("No", "SmallButton", "bonus_gift_no_btn").Bind(w->_noBtn)
        .End()
        .Group("Page2").Hidden();
    w->_pivotShowPage2 = &t.Last();
    t.Label("Title", "Title", "bonus_gift_reward_title")
        .Label("Coins", "Title", "").Bind(w->_textPage2CoinsVal)
        .Label("Description", "Body", "").Bind(w->_page2Description)
        .Button("Collect", "GreenButton", "bonus_gift_collect_btn").Bind(w->_collectBtn)
        .End()
        .Group("CoinIconWrapper");
    w->_coinIconWrapperRectTransform = t.Last().GetComponent<engine::RectTransform>();
    t.Image("CoinIcon", "BonusGiftCoin").With(&w->_coinsIconCanvasGroup);
    w->_coinIconRectTransform = t.Last().GetComponent<engine::RectTransform>();
    // The coin stays invisible until CoinFlight raises its alpha.
    w->_coinsIconCanvasGroup->SetAlpha(0);
    t.End().End();

    // The coins panel hangs from the root, not from a page, so switching pages does not hide it.
    auto* panel = engine::UIFactory::CreateObject("CoinsPanel", &root);
    UI::CoinsPanel::BuildTemplate(panel->GetObject());
    w->_coinsPanel = panel->GetObject().GetComponent<UI::CoinsPanel>();
    panel->SetAnchors({0.5f, 1}, {0.5f, 1});
    panel->SetAnchoredPosition(values.GetVec2("coinsPanelPos", {300, -120}));
    w->_coinsTopPanelRectTransform = panel;
}

// The container may be missing; the uses of _shopContainer check for null, and without it no coins
// are credited.
void BonusGiftWindow::Inject(const engine::di::Scope& scope) { _shopContainer = scope.TryResolve<ShopContainer>(); }

void BonusGiftWindow::Awake() {
    lm::BaseWindowAnimatedPosAlpha::Awake();
    if (_rewardBtn) _buttons += _rewardBtn->onClick().Connect([this] { OnClickReward(); });
    if (_noBtn) _buttons += _noBtn->onClick().Connect([this] { OnClickNo(); });
    if (_collectBtn) _buttons += _collectBtn->onClick().Connect([this] { OnClickCollect(); });
}

void BonusGiftWindow::Initialize(std::function<void()> onClose) {
    _onClose = std::move(onClose);
    lm::AnalyticsManager::BonusGiftShow();
    // Paired with OnDeactivate in OnHided.
    if (_coinsPanel) _coinsPanel->OnActivate();
    ShowPage1();
}

void BonusGiftWindow::ShowPage1() {
    if (_descriptionTitle)
        _descriptionTitle->SetText(lm::FormatText(lm::StringExtensions::Translate("bonus_gift_subtitle"),
                                                  RewardsAfterShopLogic::CountRewardsForToday()));
    // The button shows the same remote value that OnRewardCompleted reads again when it pays out.
    if (_rewardBtnTitle)
        _rewardBtnTitle->SetText(lm::FormatText(lm::StringExtensions::Translate(Page1ButtonGet),
                                                Remote::GetInt(lm::RemoteKey::bonus_gift_count)));
    // Both pages are set, because a window shown before may have been left on page 2.
    if (_pivotShowPage1) _pivotShowPage1->SetActive(true);
    if (_pivotShowPage2) _pivotShowPage2->SetActive(false);
}

void BonusGiftWindow::SetContentInput(bool on) {
    if (_contentCanvasGroup) _contentCanvasGroup->SetBlocksRaycasts(on);
}

void BonusGiftWindow::OnClickReward() {
    // After a finished ad the flag stays set until OnHided, so one showing pays out once at most.
    if (_isBuying) return;
    SetContentInput(false);
    _isBuying = true;
    lm::AnalyticsManager::BonusGiftAction("get");
    // The ad can outlast the window, so the callback takes a weak handle and looks the window up
    // again when the result arrives.
    engine::Weak<BonusGiftWindow> self(this);
    lm::AdsManager::ShowRewardedOrInter(kPlacement, [self](lm::RewardResult result) {
        BonusGiftWindow* w = self.Get();
        if (!w) return;
        if (result == lm::RewardResult::Canceled) {
            w->_isBuying = false;
            w->SetContentInput(true);
        } else if (result == lm::RewardResult::Finished) {
            // Input stays off here; ShowPage2 turns it back on once the page has changed.
            w->OnRewardCompleted();
        } else if (w->_windowsManager) {
            // Results other than Canceled and Finished lead here. The first callback tries the ad
            // again, the second goes back to a usable page 1.
            w->_windowsManager->OpenWindow<lm::OopsWindow>()->Initialize(
                [self] {
                    if (BonusGiftWindow* again = self.Get()) {
                        // The flag must drop before the retry, or OnClickReward would return at
                        // its first line. The retry also logs the "get" action again.
                        again->_isBuying = false;
                        again->OnClickReward();
                    }
                },
                [self] {
                    if (BonusGiftWindow* back = self.Get()) {
                        back->_isBuying = false;
                        back->SetContentInput(true);
                    }
                });
        } else {
            // With no windows manager to show the error, the failure is handled like a cancel.
            w->_isBuying = false;
            w->SetContentInput(true);
        }
    });
}

void BonusGiftWindow::OnRewardCompleted() {
    const std::int32_t amount = Remote::GetInt(lm::RemoteKey::bonus_gift_count);
    // The coins are credited before Collect is pressed, so leaving page 2 by the close button does
    // not lose them. The shown balance is refreshed later by UpdateVisible, in CoinFlight or
    // OnClickClose.
    if (_shopContainer) _shopContainer->AddCurrencyCount(CurrencyType::Coin, amount, false);
    // Recorded before ShowPage2, whose text reads today's reward count and the time to the next
    // gift.
    RewardsAfterShopLogic::SetWatchReward();
    lm::AnalyticsManager::SsValueGet(lm::BuyProductSink(),
                                     lm::BuyProductSource("coins", kPlacement, "unit", amount));
    ShowPage2(amount);
}

void BonusGiftWindow::ShowPage2(std::int32_t amount) {
    if (_pivotShowPage1) _pivotShowPage1->SetActive(false);
    if (_pivotShowPage2) _pivotShowPage2->SetActive(true);
    if (_textPage2CoinsVal) _textPage2CoinsVal->SetText(lm::FormatText("+{0}", amount));
    // Written once directly, because the countdown waits a second before its own first update.
    UpdateDescription();
    GetObject().GetOrAddComponent<engine::RoutineHost>()->StartRoutine(
        Countdown(engine::Weak<BonusGiftWindow>(this)));
    // Undoes the disabling by OnClickCollect in an earlier showing of the same window.
    if (_collectBtn) _collectBtn->SetInteractable(true);
    SetContentInput(true);
}

void BonusGiftWindow::UpdateDescription() {
    const std::int32_t count = RewardsAfterShopLogic::CountRewardsForToday();
    const lm::TimeSpan left = GiftMenuButton::TimeToNextGift();
    const std::string time = GiftMenuButton::TimeText(left);
    if (_page2Description) {
        _page2Description->SetText(
            count > 0 ? lm::FormatText(lm::StringExtensions::Translate("bonus_gift_reward_subtitle"), count, time)
                      : lm::FormatText(lm::StringExtensions::Translate("bonus_gift_reward_subtitle_2"), time));
    }
    // Under one second left, the flag drops and Countdown ends at its next check, after this last
    // text.
    if (left.TotalSeconds() < 1.0) _isWorkCoroutine = false;
}

engine::Routine BonusGiftWindow::Countdown(engine::Weak<BonusGiftWindow> self) {
    if (BonusGiftWindow* w = self.Get()) w->_isWorkCoroutine = true;
    for (;;) {
        BonusGiftWindow* w = self.Get();
        if (!w || !w->_isWorkCoroutine) co_return;
        engine::WaitForSeconds second{1.0f};
        co_await second;
        // The pointer from before the wait may be stale by now, so the window is looked up again
        // and the flag, which OnHided clears, is tested once more.
        w = self.Get();
        if (!w || !w->_isWorkCoroutine) co_return;
        w->UpdateDescription();
    }
}

void BonusGiftWindow::OnClickCollect() {
    // Both the page input and the button go off, so a second tap cannot start another flight while
    // this one plays.
    SetContentInput(false);
    if (_collectBtn) _collectBtn->SetInteractable(false);
    engine::Sequence collect = engine::Tweens::NewSequence();
    collect.SetTarget(this);
    collect.Append(CoinFlight());
    // The argument is evaluated at the click, not when the flight ends, so _onClose is already
    // empty while the coin is in the air.
    collect.Append(Close(std::exchange(_onClose, nullptr)));
}

engine::Sequence BonusGiftWindow::CoinFlight() {
    engine::Sequence flight = engine::Tweens::NewSequence();
    engine::RectTransform* icon = _coinIconRectTransform;
    // With no icon the flight is empty and the close follows directly.
    if (!icon) return flight;
    // An earlier flight leaves the icon under the coins panel, at scale 0.3 and alpha 0, so its
    // parent, position, scale and alpha are all put back.
    icon->SetParent(_coinIconWrapperRectTransform, false);
    icon->SetLocalPosition({0, 0});
    icon->SetLocalScale({1, 1});
    if (_coinsIconCanvasGroup) _coinsIconCanvasGroup->SetAlpha(1);
    engine::RectTransform* target = _coinsTopPanelRectTransform;
    flight.AppendInterval(0.2f);
    flight.AppendCallback([icon, target] {
        // Keeping the world position stops the coin from jumping when its parent changes. The path
        // below is in local coordinates and ends at (0, 0), which is the coins panel's own origin
        // only after this step.
        if (target) icon->SetParent(target, true);
    });
    flight.AppendInterval(0.2f);
    // Matches the two 0.2 s intervals above. The path runs from 0.4 to 0.9 s, the shrink from 0.5
    // to 0.9 s and the fade from 0.7 to 0.8 s.
    const float pathAt = 0.4f;
    flight.Insert(pathAt, engine::Tweens::Path<engine::Vec3>(
                              [icon] {
                                  const engine::Vec2 p = icon->localPosition();
                                  return engine::Vec3{p.x, p.y, 0};
                              },
                              [icon](engine::Vec3 p) { icon->SetLocalPosition({p.x, p.y}); },
                              {engine::Vec3{-200, -600, 0}, engine::Vec3{0, 0, 0}}, 0.5f, 10)
                              .SetTarget(icon));
    flight.Insert(pathAt + 0.1f, engine::tween::DOScale(icon, 0.3f, 0.4f));
    if (_coinsIconCanvasGroup) flight.Insert(pathAt + 0.3f, engine::tween::DOFade(_coinsIconCanvasGroup, 0.0f, 0.1f));
    // Appended after the inserted tweens, so the sound and the new balance come at 0.9 s, as the
    // coin arrives.
    flight.AppendCallback([] {
        lm::AudioManager<lm::AudioKeys::SoundClip>::Play(lm::AudioKeys::SoundClip::CoinsAdd, 1.0f, 1.0f, false);
        if (ShopContainer* wallet = ShopContainer::Instance()) wallet->UpdateVisible(CurrencyType::Coin);
    });
    return flight;
}

void BonusGiftWindow::OnClickNo() {
    lm::AnalyticsManager::BonusGiftAction("no");
    CloseWithCallback();
}

void BonusGiftWindow::OnCloseButtonClicked() { OnClickClose(); }

void BonusGiftWindow::OnClickClose() {
    lm::AnalyticsManager::BonusGiftAction("close");
    // Closing from page 2 skips the coin flight that would have refreshed the balance, so it is
    // done here.
    if (_shopContainer) _shopContainer->UpdateVisible(CurrencyType::Coin);
    CloseWithCallback();
}

// Taking the callback out leaves _onClose empty, so it is handed over once per Initialize even if
// closing is asked for twice.
void BonusGiftWindow::CloseWithCallback() { Close(std::exchange(_onClose, nullptr)); }

void BonusGiftWindow::OnHided() {
    lm::BaseWindowAnimatedPosAlpha::OnHided();
    if (_coinsPanel) _coinsPanel->OnDeactivate();
    _isBuying = false;
    // A waiting countdown sees this when its current second is over and ends without touching the
    // text.
    _isWorkCoroutine = false;
}

}  // namespace Client
