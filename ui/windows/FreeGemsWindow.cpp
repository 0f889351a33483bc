/*
 * Offers coins for watching a rewarded ad, on two pages of one window. Initialize prepares each
 * opening and shows the first page; its button starts the ad, and a completed ad stores the coins
 * and turns to the second page. Collecting there plays the coin flight and then closes the window,
 * and OnHided clears what the opening set up. _isBuying marks a request in progress, while the
 * content group's input is switched off during the ad and the flight.
 */
#include "ui/windows/FreeGemsWindow.h"

#include <utility>

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/core/Weak.h"
#include "engine/di/Scope.h"
#include "engine/templates/TemplateRegistry.h"
#include "engine/tween/Tweens.h"
#include "game/AppData.h"
#include "game/GameConstants.h"
#include "game/RemoteKey.h"
#include "game/economy/CoinsPanel.h"
#include "game/economy/ShopContainer.h"
#include "monetisation/store/BuyProductSink.h"
#include "monetisation/store/BuyProductSource.h"
#include "runtime/extensions/StringExtensions.h"
#include "runtime/extensions/TextFormat.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/remoteconfig/RemoteConfigManager.h"
#include "ui/templates/UiTemplate.h"
#include "ui/windows/CoinFlight.h"
#include "ui/windows/RewardedAdRoute.h"

namespace lm {
namespace {

using Params = Client::GameConstants::Analytics::Params;
// The product name under which the granted coins are reported to analytics.
constexpr const char* kGrantProduct = "free_coins_rewarded";

}  // namespace

void FreeGemsWindow::BuildTemplate(engine::Object& root) {
    UiTemplate t(root, "Windows/FreeGemsWindow");
    FreeGemsWindow* w = t.Window<FreeGemsWindow>();
    t.Panel("Panel", "PopupPanel")
        .Group("Page1")
            .Label("Title", "Title", "free_gems_title")
            .Label("Coins", "RewardText", "").Bind(w->_textPage1CoinsVal)
            .Label("Description", "Body", "").Bind(w->_page1DescriptionText)
            .Button("Watch", "GreenButton", "free_gems_btn").Bind(w->_page1Button)
        .End();
    // Last() gives the group just closed, so it has to be read before the next element is added.
    w->_pivotShowPage1 = &t.Last();
    t.Group("Page2")
            .Label("Title", "Title", "free_gems_title_2")
            .Label("Coins", "RewardText", "").Bind(w->_textPage2CoinsVal)
            .Label("Description", "Body", "free_gems_description_2")
            .Button("Collect", "GreenButton", "free_gems_btn_2").Bind(w->_page2Button)
        .End();
    w->_pivotShowPage2 = &t.Last();
    t.Group("CoinPlace").Bind(w->_coinIconWrapperRectTransform)
            .Image("Coin", "FlyingCoin").Bind(w->_coinIconRectTransform).With<engine::CanvasGroup>(&w->_coinsIconCanvasGroup)
        .End()
        .Button("Back", "CloseButton").Bind(w->_backButton)
        .End()
        .Group("CoinsCounter").With<engine::CanvasGroup>(&w->_canvasGroupCounterCoins).End();
    // The counter is a template of its own, placed inside the CoinsCounter group; its rectangle
    // becomes the target of the coin flight.
    engine::Object* panel =
        engine::templates::TemplateRegistry::Instantiate(UI::CoinsPanel::kTemplateName, &t.Last());
    if (panel) {
        w->_coinsPanel = panel->GetComponent<UI::CoinsPanel>();
        w->_coinsPanel->SetTemplateValues(Client::GameConstants::AdsPlacement::FreeGems, false);
        w->_coinsTopPanelRectTransform = panel->GetComponent<engine::RectTransform>();
    }
    // Both pages start inactive, and ShowPageFirst turns on the one that is needed.
    w->_pivotShowPage1->SetActive(false);
    w->_pivotShowPage2->SetActive(false);
}

void FreeGemsWindow::Inject(const engine::di::Scope& scope) { _shopContainer = &scope.Resolve<Client::ShopContainer>(); }

void FreeGemsWindow::Start() {
    BaseWindowAnimatedPosAlpha::Start();
    // Connected once for the window's lifetime, unlike the page buttons, which Initialize connects
    // for each opening.
    if (_backButton)
        _backButton->onClick().Add([this] {
            AnalyticsManager::FreeCoinsAction(Params::CloseKey);
            // Leaving from the second page skips the flight and its Land, so the visible coins are
            // brought up to date here.
            if (_shopContainer) _shopContainer->UpdateVisible(Client::CurrencyType::Coin);
            Close();
        });
}

void FreeGemsWindow::Initialize(std::function<void()> onClose) {
    // A window kept after closing is initialized again; dropping the old connections first stops
    // one tap from running a handler twice.
    _openingActions.Clear();
    if (_page1Button) _openingActions += _page1Button->onClick().Connect([this] { OnClickReward(); });
    if (_page2Button) _openingActions += _page2Button->onClick().Connect([this] { OnClickCollect(); });
    SetContentInput(true);
    _onClose = std::move(onClose);
    if (_coinsPanel) _coinsPanel->OnActivate();
    _coinsCount = RemoteConfigManager<RemoteKey>::GetInt(RemoteKey::free_coins_count);
    ShowPageFirst();
    Client::AppData::SetLastGiftPopUp(Client::GiftPopUpType::FreeGems);
    AnalyticsManager::FreeCoinsPopupShow();
}

void FreeGemsWindow::ShowPageFirst() {
    // The count is stored here and reused for the grant, so the player gets the amount shown on
    // the page even if the remote value changes during the ad. With 50, the label reads "50" and
    // the description is filled with the same number.
    _coinsCount = RemoteConfigManager<RemoteKey>::GetInt(RemoteKey::free_coins_count);
    if (_textPage1CoinsVal) _textPage1CoinsVal->SetText(std::to_string(_coinsCount));
    if (_page1DescriptionText)
        _page1DescriptionText->SetText(
            FormatText(StringExtensions::Translate(Page1DescriptionTemplateKey), _coinsCount));
    if (_page1Button) _page1Button->GetObject().SetActive(true);
    if (_page2Button) _page2Button->GetObject().SetActive(false);
    if (_pivotShowPage1) _pivotShowPage1->SetActive(true);
    if (_pivotShowPage2) _pivotShowPage2->SetActive(false);
    SetCounterShown(false);
    SetContentInput(true);
}

void FreeGemsWindow::OnClickReward() {
    // A second tap while a request is running is ignored, so one ad cannot be asked for twice.
    if (_isBuying) return;
    AnalyticsManager::FreeCoinsAction(Params::GetKey);
    _isBuying = true;
    SetContentInput(false);
    // The route answers through three methods: OnRewardCompleted grants the coins, AskAgain
    // repeats the request, and HandBack returns the first page to the player.
    RewardedAdRoute::Show(this, Client::GameConstants::AdsPlacement::FreeGems, &FreeGemsWindow::OnRewardCompleted,
                          &FreeGemsWindow::AskAgain, &FreeGemsWindow::HandBack);
}

void FreeGemsWindow::AskAgain() {
    // The flag must be cleared first, or OnClickReward would return at its guard. Each repeat also
    // reports the get action again.
    _isBuying = false;
    OnClickReward();
}

// Ends a request without a reward: the page stays as it was and its button can be tapped again.
void FreeGemsWindow::HandBack() {
    _isBuying = false;
    SetContentInput(true);
}

void FreeGemsWindow::OnRewardCompleted() {
    _isBuying = false;
    // The coins are stored now, before the player taps Collect, so closing the second page loses
    // nothing. The visible count catches up later, through Land or the back button.
    if (_shopContainer) _shopContainer->AddCurrencyCount(Client::CurrencyType::Coin, _coinsCount, false);
    AnalyticsManager::SsValueGet(BuyProductSink(),
                                 BuyProductSource(Params::CoinsKey, kGrantProduct, Params::UnitKey, _coinsCount));
    ShowPageSecond();
}

void FreeGemsWindow::ShowPageSecond() {
    // A count of 50 is shown as "+50".
    if (_textPage2CoinsVal) _textPage2CoinsVal->SetText(FormatText("+{0}", _coinsCount));
    if (_pivotShowPage1) _pivotShowPage1->SetActive(false);
    if (_pivotShowPage2) _pivotShowPage2->SetActive(true);
    if (_page1Button) _page1Button->GetObject().SetActive(true);
    // ShowPageFirst and OnClickCollect both switch this button off, so it has to be turned on
    // again here.
    if (_page2Button) _page2Button->GetObject().SetActive(true);
    SetCounterShown(true);
    SetContentInput(true);
}

void FreeGemsWindow::OnClickCollect() {
    // Input goes off and the button is hidden, so the flight cannot be started twice by quick
    // taps.
    SetContentInput(false);
    if (_page2Button) _page2Button->GetObject().SetActive(false);
    SetCounterShown(true);
    AnalyticsManager::FreeCoinsAction("collect");
    // The window may be destroyed before the flight ends, so the callback holds it weakly and
    // closes it only if it still exists.
    engine::Weak<FreeGemsWindow> self(this);
    RewardAnimation().OnComplete([self] {
        if (FreeGemsWindow* w = self.Get()) w->CloseNative();
    });
}

engine::Sequence FreeGemsWindow::RewardAnimation() {
    // An earlier flight is stopped before FromRest puts the icon back, so two sequences never move
    // the same coin.
    _flight.Kill(false);
    _flight = CoinFlight::FromRest(_coinIconRectTransform, _coinsIconCanvasGroup, _coinIconWrapperRectTransform,
                                   _coinsTopPanelRectTransform, _shopContainer);
    _flight.SetTarget(this);
    return _flight;
}

void FreeGemsWindow::OnHided() {
    // The callback is taken out of the field before it runs, so it fires at most once for each
    // Initialize.
    if (auto onClose = std::exchange(_onClose, nullptr)) onClose();
    _openingActions.Clear();
    BaseWindowAnimatedPosAlpha::OnHided();
    if (_coinsPanel) _coinsPanel->OnDeactivate();
    if (_pivotShowPage1) _pivotShowPage1->SetActive(false);
    if (_pivotShowPage2) _pivotShowPage2->SetActive(false);
    SetCounterShown(false);
    // A kept window must not reopen with the flag still set, or its watch button would do nothing.
    _isBuying = false;
}

// Switches taps for the whole content at once, leaving the state of the single buttons alone.
void FreeGemsWindow::SetContentInput(bool on) {
    if (_contentCanvasGroup) _contentCanvasGroup->SetBlocksRaycasts(on);
}

void FreeGemsWindow::SetCounterShown(bool shown) {
    if (!_canvasGroupCounterCoins) return;
    // The counter is hidden by alpha and not deactivated, so its objects stay active while it is
    // out of sight.
    _canvasGroupCounterCoins->SetAlpha(shown ? 1.0f : 0.0f);
    _canvasGroupCounterCoins->SetBlocksRaycasts(!shown);
}

}  // namespace lm
