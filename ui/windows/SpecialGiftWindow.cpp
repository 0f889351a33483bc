/*
 * Runs a pick-a-box gift: one coin amount is drawn per opening, credited when a box is tapped, and
 * can be credited a second time for a rewarded ad. Initialize draws the amount and connects the
 * buttons, OnGiftClick pays and plays the reveal, and the reveal's last step turns on the double
 * and no-thanks buttons. Both ways out fly coins to the counter before CloseNative hides the
 * window. Input on the content is blocked during the reveal, the ad and the flight, and _isBuying
 * guards the ad request.
 */
#include "ui/windows/SpecialGiftWindow.h"

#include <algorithm>
#include <random>
#include <string>

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/core/Random.h"
#include "engine/core/Weak.h"
#include "engine/di/Scope.h"
#include "engine/templates/TemplateRegistry.h"
#include "engine/tween/CanvasShortcuts.h"
#include "engine/tween/Tweens.h"
#include "game/AppData.h"
#include "game/GameConstants.h"
#include "game/RemoteKey.h"
#include "game/TemplateValues.h"
#include "game/economy/CoinsPanel.h"
#include "game/economy/ShopContainer.h"
#include "monetisation/store/BuyProductSink.h"
#include "monetisation/store/BuyProductSource.h"
#include "runtime/extensions/TextFormat.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/remoteconfig/RemoteConfigManager.h"
#include "ui/templates/UiTemplate.h"
#include "ui/windows/CoinFlight.h"
#include "ui/windows/GiftOpeningAnimator.h"
#include "ui/windows/RewardedAdRoute.h"

namespace lm {
namespace {

using Params = Client::GameConstants::Analytics::Params;
constexpr const char* kDoubledProduct = "special_gift_rewarded";
constexpr float kStep = 0.3f;
constexpr float kPulse = 0.1f;

engine::RectTransform* RectOf(engine::Component* c) { return c ? c->GetComponent<engine::RectTransform>() : nullptr; }

engine::Vec2 WorldOf(const engine::RectTransform* r) { return r ? r->position() : engine::Vec2{}; }

}  // namespace

void SpecialGiftWindow::BuildTemplate(engine::Object& root) {
    UiTemplate t(root, "Windows/SpecialGiftWindow");
    SpecialGiftWindow* w = t.Window<SpecialGiftWindow>();
    const Client::TemplateValues values = Client::TemplateValues::FromValues(t.WindowValues());
    const std::vector<Client::TemplateValues> places = values.Children("selectorPlaces");
    t.Panel("Panel", "PopupPanel")
        .Label("Title", "Title", "special_gift_title")
        .Label("Description", "Body", "special_gift_description")
        .Image("Selector", "GiftSelector").Bind(w->_selectorRectTransform).With<engine::CanvasGroup>(&w->_selectorCanvasGroup)
        .Group("Gifts");
    for (int i = 0; i < kGiftsCount; ++i) {
        GiftWrapper gift;
        t.Button("Gift_" + std::to_string(i), "GiftSlot").Bind(gift.Button).Bind(gift.RectTransform)
            .With<engine::CanvasGroup>(&gift.CanvasGroup);
        gift.Animator = GiftOpeningAnimator::Build(t.Last());
        gift.SelectorPlace.Rect = gift.RectTransform;
        // A box beyond the end of the selectorPlaces list keeps the wrapper's default scale; a
        // listed place without a scale gets 1.
        if (static_cast<std::size_t>(i) < places.size()) gift.SelectorPlace.Scale = places[i].GetFloat("scale", 1.0f);
        // The list gets a copy, so the local gift has to be complete by now; later changes to it
        // wouldn't reach the window.
        w->_gifts.push_back(gift);
    }
    t.End()
        .Group("SelectedPlace").Bind(w->_selectedGiftPlace).End()
        .Group("RewardEndPlace").Bind(w->_rewardEndPlace).End()
        .Group("ConfettiEndPlace").Bind(w->_confettiEndPlace).End()
        .Image("Confetti", "Confetti").With<engine::CanvasGroup>(&w->_confettiCanvasGroup)
        .Group("Reward").With<engine::CanvasGroup>(&w->_rewardCanvasGroup)
            .Label("Text", "RewardText", "").Bind(w->_rewardText)
        .End()
        .Group("Buttons").With<engine::CanvasGroup>(&w->_buttonsCanvasGroup)
            .Button("Double", "GreenButton", "end_level_reward_btn").Bind(w->_rewardButton)
            .Button("NoThanks", "BlueButton", "end_level_reward_btn_no").Bind(w->_noThanksButton)
        .End()
        .Group("CoinPlace").Bind(w->_cristalIconWrapperRectTransform)
            .Image("Coin", "FlyingCoin").Bind(w->_cristalIconRectTransform).With<engine::CanvasGroup>(&w->_cristalIconCanvasGroup)
        .End()
        .End()
        .Group("CoinsCounter").With<engine::CanvasGroup>(&w->_coinsPanelCanvasGroup).End();
    // The counter comes from the template registry and may be absent; _coinsPanel then stays null,
    // so its users check it first.
    if (engine::Object* panel = engine::templates::TemplateRegistry::Instantiate(UI::CoinsPanel::kTemplateName, &t.Last())) {
        w->_coinsPanel = panel->GetComponent<UI::CoinsPanel>();
        w->_coinsPanel->SetTemplateValues(Client::GameConstants::AdsPlacement::SpecialGift, false);
        w->_cristalsTopPanelRectTransform = panel->GetComponent<engine::RectTransform>();
    }
    // Before a box is chosen: no confetti, reward or buttons, the counter hidden.
    w->_confettiCanvasGroup->SetAlpha(0.0f);
    RectOf(w->_rewardCanvasGroup)->SetLocalScale({0, 0});
    w->_buttonsCanvasGroup->SetAlpha(0.0f);
    // Alpha 0 only hides a group. Its buttons would still take taps, so input is switched off
    // separately.
    SetGroupInput(w->_buttonsCanvasGroup, false);
    w->_coinsPanelCanvasGroup->SetAlpha(0.0f);
    SetGroupInput(w->_coinsPanelCanvasGroup, false);
    w->_cristalIconCanvasGroup->SetAlpha(0.0f);
}

std::int32_t SpecialGiftWindow::DrawReward(std::int32_t boundA, std::int32_t boundB) {
    // The distribution needs its lower bound first, so the two are sorted: (50, 100) and (100, 50)
    // both draw from 50 to 100, ends included, and equal bounds give that one number.
    std::uniform_int_distribution<std::int32_t> pick(std::min(boundA, boundB), std::max(boundA, boundB));
    return pick(engine::Random::Engine());
}

void SpecialGiftWindow::Inject(const engine::di::Scope& scope) {
    _shopContainer = &scope.Resolve<Client::ShopContainer>();
}

void SpecialGiftWindow::Start() {
    BaseWindowAnimatedPosAlpha::Start();
    // Connected here and not in Initialize, so this handler isn't among the connections that are
    // cleared and remade for each opening.
    if (_noThanksButton)
        _noThanksButton->onClick().Add([this] {
            AnalyticsManager::SpecialGiftAction(Params::NoThanksKey);
            Close();
        });
}

void SpecialGiftWindow::Initialize() {
    using Remote = RemoteConfigManager<RemoteKey>;
    SetContentInput(true);
    if (_coinsPanel) _coinsPanel->OnActivate();
    // The amount is fixed before a box is tapped, so the choice of box affects only the animation.
    _coinsCount = DrawReward(Remote::GetInt(RemoteKey::special_gift_reward_min),
                             Remote::GetInt(RemoteKey::special_gift_reward_max));
    if (_rewardText) _rewardText->SetText(FormatText("+{0}", _coinsCount));
    Client::AppData::SetLastGiftPopUp(Client::GiftPopUpType::SpecialGift);
    // Drops the previous opening's connections first; without this a reused window would answer
    // one tap several times.
    _openingActions.Clear();
    if (_rewardButton) _openingActions += _rewardButton->onClick().Connect([this] { OnRewardBtnClick(); });
    for (std::size_t i = 0; i < _gifts.size(); ++i)
        if (_gifts[i].Button)
            _openingActions += _gifts[i].Button->onClick().Connect([this, i] { OnGiftClick(static_cast<int>(i)); });
    AnalyticsManager::SpecialGiftPopupShow();
}

// Pays before the animation starts, so the coins don't depend on the reveal reaching its end.
// Input is blocked first, so a second box can't be tapped while the first one opens.
void SpecialGiftWindow::OnGiftClick(int id) {
    if (id < 0 || static_cast<std::size_t>(id) >= _gifts.size()) return;
    SetContentInput(false);
    SetGroupInput(_rewardCanvasGroup, false);
    if (_shopContainer) _shopContainer->AddCurrencyCount(Client::CurrencyType::Coin, _coinsCount, false);
    SelectGiftAnimation(id);
    AnalyticsManager::SpecialGiftAction(Params::GiftKey);
    AnalyticsManager::SsValueGet(BuyProductSink(), BuyProductSource(Params::CoinsKey,
                                                                     Client::GameConstants::AdsPlacement::SpecialGift,
                                                                     Params::UnitKey, _coinsCount));
}

void SpecialGiftWindow::SelectGiftAnimation(int id) {
    using namespace engine::tween;
    const GiftWrapper& chosen = _gifts[static_cast<std::size_t>(id)];
    engine::RectTransform* confetti = RectOf(_confettiCanvasGroup);
    engine::RectTransform* reward = RectOf(_rewardCanvasGroup);
    if (confetti) {
        confetti->SetPosition(WorldOf(_selectedGiftPlace));
        confetti->SetLocalScale({0, 0});
    }
    if (_confettiCanvasGroup) _confettiCanvasGroup->SetAlpha(1.0f);
    if (reward) reward->SetPosition(WorldOf(_selectedGiftPlace));
    SetGroupInput(_rewardCanvasGroup, true);
    // Brings back boxes that an earlier selection shrank and faded, so every run starts with all
    // of them visible.
    for (const GiftWrapper& g : _gifts) {
        if (g.Animator) g.Animator->Dispose();
        if (g.RectTransform) g.RectTransform->SetLocalScale({1, 1});
        if (g.CanvasGroup) g.CanvasGroup->SetAlpha(1.0f);
    }

    // Only one selection may move these parts. The new sequence is built from appended steps,
    // which wait for everything before them, and joined steps, which start together with the last
    // appended one.
    _selection.Kill(false);
    _selection = engine::Tweens::NewSequence();
    _selection.SetTarget(this);
    // 1. The frame goes to the chosen box.
    _selection.Append(DOScale(_selectorRectTransform, chosen.SelectorPlace.Scale, kStep));
    _selection.Join(DOMove(_selectorRectTransform, WorldOf(chosen.SelectorPlace.Rect), kStep));
    // 2. The chosen box pulses while the others vanish.
    _selection.Append(DOScale(chosen.RectTransform, 1.1f, kPulse));
    _selection.Append(DOScale(chosen.RectTransform, 1.0f, kPulse));
    for (std::size_t i = 0; i < _gifts.size(); ++i) {
        if (static_cast<int>(i) == id) continue;
        // Joined to the second half of the pulse. The frame takes 0.3 s and the first half 0.1 s,
        // so the other boxes vanish from 0.4 to 0.7 s.
        _selection.Join(DOScale(_gifts[i].RectTransform, 0.0f, kStep));
        _selection.Join(DOFade(_gifts[i].CanvasGroup, 0.0f, kStep));
    }
    // 3. The frame fades; the box takes the middle.
    _selection.Append(DOFade(_selectorCanvasGroup, 0.0f, 0.2f));
    // The move outlasts the 0.2 s fade it is joined to, so the box starts to open only once it has
    // reached the middle, at about 1.0 s.
    _selection.Join(DOMove(chosen.RectTransform, WorldOf(_selectedGiftPlace), kStep));
    // 4. It opens.
    if (chosen.Animator) _selection.Append(chosen.Animator->Play());
    // 5. Confetti and the reward come out.
    engine::Weak<engine::CanvasGroup> confettiGroup(_confettiCanvasGroup);
    // The burst starts from the callback as separate tweens, so its 0.5 s of growing and fading
    // doesn't hold up the reward. The group is held weakly because it may be gone when the move
    // ends.
    _selection.Append(DOMove(confetti, WorldOf(_confettiEndPlace), 0.2f).OnComplete([confettiGroup] {
        engine::CanvasGroup* g = confettiGroup.Get();
        if (!g) return;
        DOScale(g->GetComponent<engine::RectTransform>(), 1.5f, 0.5f);
        DOFade(g, 0.0f, 0.5f);
    }));
    _selection.Join(DOScale(confetti, 1.0f, 0.2f));
    _selection.Join(DOMove(reward, WorldOf(_rewardEndPlace), kStep));
    _selection.Join(DOScale(reward, 1.0f, kStep));
    // 6. The reward pulses.
    _selection.Append(DOScale(reward, 1.2f, kPulse));
    _selection.Append(DOScale(reward, 1.0f, kPulse));
    // 7. The box goes; the counter comes.
    _selection.Append(DOScale(chosen.RectTransform, 0.0f, kStep));
    _selection.Join(DOFade(chosen.CanvasGroup, 0.0f, kStep));
    _selection.Join(DOFade(_coinsPanelCanvasGroup, 1.0f, kStep));
    // 8, 9. The buttons come and take taps.
    _selection.Append(DOFade(_buttonsCanvasGroup, 1.0f, kStep));
    engine::Weak<SpecialGiftWindow> self(this);
    // Input returns only after the buttons are fully visible. OnGiftClick blocked the whole
    // content, so the group's own switch alone wouldn't let taps through.
    _selection.AppendCallback([self] {
        if (SpecialGiftWindow* w = self.Get()) {
            SetGroupInput(w->_buttonsCanvasGroup, true);
            w->SetContentInput(true);
        }
    });
}

void SpecialGiftWindow::OnRewardBtnClick() {
    // Ignores taps while an ad request is running; each of the three answers below clears the
    // flag.
    if (_isBuying) return;
    SetContentInput(false);
    _isBuying = true;
    AnalyticsManager::SpecialGiftAction(Params::GetKey);
    RewardedAdRoute::Show(this, Client::GameConstants::AdsPlacement::SpecialGift,
                          &SpecialGiftWindow::OnRewardCompleted, &SpecialGiftWindow::AskAgain,
                          &SpecialGiftWindow::HandBack);
}

void SpecialGiftWindow::AskAgain() {
    // Must be cleared first, or OnRewardBtnClick would return at its guard and the retry would do
    // nothing.
    _isBuying = false;
    OnRewardBtnClick();
}

// Undoes what OnRewardBtnClick blocked, so the player can ask again or decline.
void SpecialGiftWindow::HandBack() {
    _isBuying = false;
    SetContentInput(true);
}

void SpecialGiftWindow::OnRewardCompleted() {
    _isBuying = false;
    // Adds the same amount a second time, since the tap on the box has already paid it once. With
    // 50 drawn the player ends up with 100, which is what the text then shows.
    if (_shopContainer) _shopContainer->AddCurrencyCount(Client::CurrencyType::Coin, _coinsCount, false);
    // Widened before doubling, so an amount above half the 32-bit range doesn't overflow.
    if (_rewardText) _rewardText->SetText(FormatText("+{0}", static_cast<std::int64_t>(_coinsCount) * 2));
    AnalyticsManager::SsValueGet(BuyProductSink(),
                                 BuyProductSource(Params::CoinsKey, kDoubledProduct, Params::UnitKey, _coinsCount));
    engine::Weak<SpecialGiftWindow> self(this);
    // Goes straight to CloseNative, because Close would start the coin flight again.
    RewardAnimation().OnComplete([self] {
        if (SpecialGiftWindow* w = self.Get()) w->CloseNative();
    });
}

// Puts the coin flight in front of the real close. The returned sequence covers the flight alone;
// the hide begins when it completes.
engine::Sequence SpecialGiftWindow::Close() {
    SetContentInput(false);
    // The reveal may not have faded the counter in yet, so it is shown at once to give the coins a
    // visible target.
    if (_coinsPanelCanvasGroup) _coinsPanelCanvasGroup->SetAlpha(1.0f);
    engine::Weak<SpecialGiftWindow> self(this);
    return RewardAnimation().OnComplete([self] {
        if (SpecialGiftWindow* w = self.Get()) w->CloseNative();
    });
}

engine::Sequence SpecialGiftWindow::RewardAnimation() {
    // There is one coin icon, so a flight still running is stopped before another one moves it.
    _flight.Kill(false);
    _flight = CoinFlight::FromRest(_cristalIconRectTransform, _cristalIconCanvasGroup, _cristalIconWrapperRectTransform,
                                   _cristalsTopPanelRectTransform, _shopContainer);
    _flight.SetTarget(this);
    return _flight;
}

engine::Sequence SpecialGiftWindow::Hide() {
    engine::Sequence hide = BaseWindowAnimatedPosAlpha::Hide();
    // Inserted at 0, so the counter fades over the first 0.3 s of the window's own hide and
    // doesn't add a step after it.
    hide.Insert(0.0f, engine::tween::DOFade(_coinsPanelCanvasGroup, 0.0f, kStep));
    return hide;
}

void SpecialGiftWindow::OnHided() {
    BaseWindowAnimatedPosAlpha::OnHided();
    // Disconnects the box and double buttons until the next Initialize connects them again.
    _openingActions.Clear();
    if (_coinsPanelCanvasGroup) {
        _coinsPanelCanvasGroup->SetAlpha(0.0f);
        SetGroupInput(_coinsPanelCanvasGroup, false);
    }
    // Cleared here as well, so an opening that ended during an ad request doesn't block the double
    // button in the next one.
    _isBuying = false;
    if (_coinsPanel) _coinsPanel->OnDeactivate();
}

// Changes only whether the content catches taps; its look and the groups' own switches stay as
// they are.
void SpecialGiftWindow::SetContentInput(bool on) {
    if (_contentCanvasGroup) _contentCanvasGroup->SetBlocksRaycasts(on);
}

// Sets both switches together, so a group that is off neither reacts nor catches taps meant for
// something behind it. A null group is ignored.
void SpecialGiftWindow::SetGroupInput(engine::CanvasGroup* group, bool on) {
    if (!group) return;
    group->SetInteractable(on);
    group->SetBlocksRaycasts(on);
}

}  // namespace lm
