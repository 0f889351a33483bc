/*
 * Plays the end-of-level scene and leads on to the next level or the main menu. Initialize stores
 * the reward and resets the visuals, OnShowed then runs one tween sequence that ends by unlocking
 * either the continue button or the doubling offer. Both answers to the offer lead to
 * RewardFlight, which sends the coin to the counter and unlocks continue. One sequence handle is
 * shared by these phases, so each kills the previous one before starting its own. Taps need both
 * the window's raycaster and the button group switched on.
 */
#include "game/windows/EndLevelWindow.h"

#include <string>

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/GraphicRaycaster.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/graphics/Graphic.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/core/Weak.h"
#include "engine/di/Scope.h"
#include "engine/templates/TemplateRegistry.h"
#include "engine/tween/CanvasShortcuts.h"
#include "engine/tween/Tweens.h"
#include "game/AppData.h"
#include "game/GameConstants.h"
#include "game/GameManager.h"
#include "game/economy/CoinsPanel.h"
#include "game/economy/GiftProgress.h"
#include "game/economy/ShopContainer.h"
#include "game/pet/PetView.h"
#include "game/windows/LevelEndParts.h"
#include "ui/windows/IWindowsManager.h"
#include "monetisation/store/BuyProductSink.h"
#include "monetisation/store/BuyProductSource.h"
#include "runtime/extensions/TextFormat.h"
#include "services/analytics/AnalyticsManager.h"
#include "ui/animation/SpineAnimatorContainer.h"
#include "ui/audio/AudioKeys.h"
#include "ui/audio/AudioManager.h"
#include "ui/templates/UiTemplate.h"
#include "ui/windows/CoinFlight.h"
#include "ui/windows/GiftOpeningAnimator.h"
#include "ui/windows/GiftProgressView.h"
#include "ui/windows/RewardedAdRoute.h"

namespace Client {
namespace {

using Params = GameConstants::Analytics::Params;
using Sound = lm::AudioKeys::SoundClip;
// Names the doubled reward both in the coins panel's template values and in the analytics source,
// so the two stay the same.
constexpr const char* kDoubledProduct = "double_present";

engine::RectTransform* RectOf(engine::Component* c) { return c ? c->GetComponent<engine::RectTransform>() : nullptr; }
engine::Vec2 WorldOf(const engine::RectTransform* r) { return r ? r->position() : engine::Vec2{}; }
void SetAlpha(engine::CanvasGroup* g, float a) {
    if (g) g->SetAlpha(a);
}

}  // namespace

void EndLevelWindow::BuildTemplate(engine::Object& root) {
    lm::UiTemplate t(root, "Windows/EndLevelWindow");
    EndLevelWindow* w = t.Window<EndLevelWindow>();
    t.Image("Background", "Backdrop")
        .Button("ContinueFullScreen", "HitArea").Bind(w->_continueBtnfullScreen).Bind(w->_continueBtnfullScreenGraphic);
    const LevelEndParts::PetScene pet = LevelEndParts::BuildPetScene(t);
    w->_petCanvasGroup = pet.group;
    w->_ballsAnimation = pet.balls;
    w->_petView = pet.pet;
    t.Label("Title", "Title", "end_level_title_1").With<engine::CanvasGroup>(&w->_titleCanvasGroup)
        .Label("Subtitle", "Body", "end_level_subtitle_3").With<engine::CanvasGroup>(&w->_subtitleCanvasGroup)
        .Group("Progress").With<engine::CanvasGroup>(&w->_progressCanvasGroup)
            .Group("Bar").End();
    // The progress view is built on the Bar group just closed, which Last still refers to; the
    // gift box below works the same way.
    w->_giftProgress = lm::GiftProgressView::Build(t.Last());
    t.End()
        .Group("Gift").With<engine::CanvasGroup>(&w->_giftCanvasGroup)
            .Group("StartPos").Bind(w->_giftRewardStartPos).End()
            .Group("PanelPos").Bind(w->_giftRewardPanelRectTransform).End()
            .Group("Box").End();
    w->_giftOpeningAnimator = lm::GiftOpeningAnimator::Build(t.Last());
    t.End()
        .Group("Reward").With<engine::CanvasGroup>(&w->_rewardCanvasGroup)
            .Label("Coins", "RewardText", "").Bind(w->_coinsTitle)
            .Group("CoinStart").Bind(w->_coinStartPosRectTransform)
                .Image("Coin", "FlyingCoin").Bind(w->_coinIconRectTransform).With<engine::CanvasGroup>(&w->_coinIconCanvasGroup)
            .End()
        .End()
        .Group("ContinueGroup").With<engine::CanvasGroup>(&w->_continueBtnCanvasGroup)
            .Button("Continue", "GreenButton", "end_level_continue_btn").Bind(w->_continueButton)
        .End()
        .Group("DoubleGroup").With<engine::CanvasGroup>(&w->_x2BtnCanvasGroup)
            .Button("Double", "OrangeButton", "end_level_reward_btn").Bind(w->_x2Button).Bind(w->_rewardBtnRectTransform)
        .End()
        .Group("SkipGroup").With<engine::CanvasGroup>(&w->_skipBtnCanvasGroup)
            .Button("NoThanks", "BlueButton", "end_level_reward_btn_no").Bind(w->_noButton)
        .End()
        .Group("CoinsCounter").With<engine::CanvasGroup>(&w->_coinPanelCanvasGroup).End();
    // The coin counter is a template of its own, placed under the CoinsCounter group. Its root
    // rectangle doubles as the target of the flying coin; if the template gives no object, both
    // pointers stay null.
    if (engine::Object* panel = engine::templates::TemplateRegistry::Instantiate(UI::CoinsPanel::kTemplateName, &t.Last())) {
        w->_coinsPanel = panel->GetComponent<UI::CoinsPanel>();
        w->_coinsPanel->SetTemplateValues(kDoubledProduct, false);
        w->_coinEndPosRectTransform = panel->GetComponent<engine::RectTransform>();
    }
}

EndLevelWindow::EndLevelWindow() {
    _multiplierPos = 1.0f;
    _showSide = lm::Side::Top;
    _hideSide = lm::Side::Bottom;
}

void EndLevelWindow::Inject(const engine::di::Scope& scope) {
    _appData = &scope.Resolve<AppData>();
    _shopContainer = &scope.Resolve<ShopContainer>();
    _gameManager = &scope.Resolve<Managers::GameManager>();
}

void EndLevelWindow::Awake() {
    BaseWindowAnimatedMultiple::Awake();
    if (_continueButton) _continueButton->onClick().Add([this] { StartGame(); });
    if (_continueBtnfullScreen) _continueBtnfullScreen->onClick().Add([this] { StartGame(); });
    if (_x2Button) _x2Button->onClick().Add([this] { ShowRewardBtnListener(); });
    if (_noButton) _noButton->onClick().Add([this] { ContinueRewardAnimation(); });
}

// Must run before the window is shown, since OnStartShow and OnShowed read the values stored here.
// It also clears the start latch, so a reused window can start a level again.
void EndLevelWindow::Initialize(std::int32_t coinsCount, bool wasFastOpened) {
    // The count of ended games is also the index of the next level, so one less is the level just
    // finished: with 7 games ended, progress is asked for 6 and StartGame loads 7.
    const auto [done, length] = Scripts::GiftProgress::ReturnLastAndCurrentInfo(AppData::ClassicGamesEnded() - 1);
    // The bar starts at the progress before this level and is later filled by one step, for
    // example from 2 to 3.
    _valueForProgressAnimation = done + 1;
    if (_giftProgress) _giftProgress->Initialize(done, length);
    _coinsCount = coinsCount;
    _hasReward = coinsCount > 0;
    if (_coinsPanel) _coinsPanel->OnActivate();
    // Needs _coinsCount already set, because the reward label is written from it.
    PrepareAnimation();
    _fastOpened = wasFastOpened;
    _isStartingLevel = false;
}

// Puts the scene back to its starting state, undoing what an earlier showing moved, faded or
// unlocked. The old sequence is killed first, as it would go on changing the same objects.
void EndLevelWindow::PrepareAnimation() {
    _sequence.Kill(false);
    for (engine::CanvasGroup* g : {_petCanvasGroup, _titleCanvasGroup, _subtitleCanvasGroup, _progressCanvasGroup,
                                   _continueBtnCanvasGroup, _x2BtnCanvasGroup, _skipBtnCanvasGroup, _giftCanvasGroup,
                                   _rewardCanvasGroup, _coinPanelCanvasGroup})
        SetAlpha(g, 0.0f);
    // RewardFlight leaves the coin under the coins panel, so it has to be reset to its start
    // before the next showing.
    lm::CoinFlight::Reset(_coinIconRectTransform, _coinIconCanvasGroup, _coinStartPosRectTransform);
    if (engine::RectTransform* box = RectOf(_giftOpeningAnimator)) {
        // OnShowed moves and scales the box towards the reward panel; its own tweens are stopped
        // before the start place and scale are written.
        engine::Tweens::Kill(box);
        box->SetPosition(WorldOf(_giftRewardStartPos));
        box->SetLocalScale({StartGiftScale, StartGiftScale});
    }
    if (_giftOpeningAnimator) _giftOpeningAnimator->Dispose();
    if (_coinsTitle) _coinsTitle->SetText(lm::FormatText("+{0}", _coinsCount));
    // Both button sets stay off until the closing callback of the intro or of the reward flight
    // enables the right one.
    SetContinueInteractable(false);
    SetRewardButtonsInteractable(false);
}

void EndLevelWindow::OnStartShow() {
    BaseWindowAnimatedMultiple::OnStartShow();
    if (_petView) _petView->PlayAnimation(PetAnimations::happy_ball);
    if (_ballsAnimation) {
        _ballsAnimation->DefaultResetContainerAnimation();
        _ballsAnimation->PlayTrack(0);
    }
    // A fast-opened window skips the fanfare and, with it, the bark chained to its end.
    if (!_fastOpened) PlaySound();
}

void EndLevelWindow::PlaySound() {
    _sequenceFinishSound.Kill(false);
    // The handle is kept so that StartGame and OnHided can stop the fanfare.
    _sequenceFinishSound = lm::AudioManager<Sound>::Play(Sound::Fanfare, 1.0f, 1.0f, false);
    _sequenceFinishSound.SetTarget(this);
    _sequenceFinishSound.OnComplete([] { lm::AudioManager<Sound>::Play(Sound::WinScreenHappyBark, 1.0f, 1.0f, false); });
}

// Builds the intro. Inserted fades start at fixed times and so stagger the groups; appended steps
// wait for what came before, and joined steps run alongside the last appended one. Input is off
// for the whole run and comes back only in the final callback.
void EndLevelWindow::OnShowed() {
    using namespace engine::tween;
    BaseWindowAnimatedMultiple::OnShowed();
    SetInput(false);
    _sequence.Kill(false);
    _sequence = engine::Tweens::NewSequence();
    _sequence.SetTarget(this);
    _sequence.Insert(0.0f, DOFade(_petCanvasGroup, 1.0f, kFade));
    _sequence.Insert(0.2f, DOFade(_titleCanvasGroup, 1.0f, kFade));
    if (_hasReward) _sequence.Insert(0.2f, DOFade(_coinPanelCanvasGroup, 1.0f, kFade));
    _sequence.Insert(0.4f, DOFade(_subtitleCanvasGroup, 1.0f, kFade));
    _sequence.Insert(0.6f, DOFade(_progressCanvasGroup, 1.0f, kFade));
    // A level without coins shows no gift box.
    if (_hasReward) _sequence.Insert(0.6f, DOFade(_giftCanvasGroup, 1.0f, kFade));
    // Appended after the inserts, so the bar begins to fill only once the last group has faded in.
    if (_giftProgress) _sequence.Append(_giftProgress->PlayFillAnimation(_valueForProgressAnimation));
    // The callbacks hold the window weakly and do nothing if it is destroyed before they run.
    const engine::Weak<EndLevelWindow> self(this);
    // With coins, the title gives way as the box moves to the centre panel, the progress bar fades
    // while the box opens, and only then do the doubling offer and the reward text appear.
    if (_hasReward) {
        engine::RectTransform* box = RectOf(_giftOpeningAnimator);
        _sequence.Append(DOFade(_titleCanvasGroup, 0.0f, kFade));
        _sequence.Join(DOFade(_subtitleCanvasGroup, 0.0f, kFade));
        _sequence.Join(DOMove(box, WorldOf(_giftRewardPanelRectTransform), kFade));
        _sequence.Join(DOScale(box, EndGiftScale, kFade));
        _sequence.Append(DOFade(_progressCanvasGroup, 0.0f, kFade));
        if (_giftOpeningAnimator) _sequence.Join(_giftOpeningAnimator->Play());
        _sequence.Append(DOFade(_x2BtnCanvasGroup, 1.0f, kFade));
        _sequence.Join(DOFade(_skipBtnCanvasGroup, 1.0f, kFade));
        _sequence.Join(DOFade(_rewardCanvasGroup, 1.0f, kFade));
        _sequence.AppendCallback([self] {
            if (EndLevelWindow* w = self.Get()) {
                // The bounce starts only here, when the button it moves has become visible.
                w->StartBounceAnimation();
                w->SetInput(true);
                w->SetRewardButtonsInteractable(true);
            }
        });
    } else {
        // Without coins there is nothing to double, so the intro goes straight to the continue
        // button.
        _sequence.Append(DOFade(_continueBtnCanvasGroup, 1.0f, kFade));
        _sequence.AppendCallback([self] {
            if (EndLevelWindow* w = self.Get()) {
                w->SetInput(true);
                w->SetContinueInteractable(true);
            }
        });
    }
}

// Repeats a pause, a swell to kBounceScale and a return to 1 without end, so it runs until
// something kills it: an answer to the offer or the hiding of the window.
void EndLevelWindow::StartBounceAnimation() {
    _rewardBtnBounceAnimation.Kill(true);
    _rewardBtnBounceAnimation = engine::Tweens::NewSequence();
    _rewardBtnBounceAnimation.SetTarget(this);
    _rewardBtnBounceAnimation.AppendInterval(kBounceWait);
    _rewardBtnBounceAnimation.Append(engine::tween::DOScale(_rewardBtnRectTransform, kBounceScale, kBounceTime));
    _rewardBtnBounceAnimation.Append(engine::tween::DOScale(_rewardBtnRectTransform, 1.0f, kBounceTime));
    _rewardBtnBounceAnimation.SetLoops(engine::kEndless);
}

// Taps are locked while the ad route is at work. The route receives this same method as one of its
// callbacks, so the request can be started over, and InputBack to unlock the window.
void EndLevelWindow::ShowRewardBtnListener() {
    SetInput(false);
    _rewardBtnBounceAnimation.Kill(true);
    lm::RewardedAdRoute::Show(this, GameConstants::AdsPlacement::BonusGift, &EndLevelWindow::OnRewardCompleted,
                              &EndLevelWindow::ShowRewardBtnListener, &EndLevelWindow::InputBack);
}

void EndLevelWindow::InputBack() { SetInput(true); }

// Credits the same number of coins once more, then counts the label up to the doubled amount and
// lets the coin fly. The coins are added before the animation, so closing early does not lose
// them.
void EndLevelWindow::OnRewardCompleted() {
    if (_shopContainer) _shopContainer->AddCurrencyCount(CurrencyType::Coin, _coinsCount, false);
    lm::AnalyticsManager::SsValueGet(lm::BuyProductSink(),
                                     lm::BuyProductSource(Params::CoinsKey, kDoubledProduct, Params::UnitKey, _coinsCount));
    SetInput(false);
    _sequence.Kill(false);
    _sequence = engine::Tweens::NewSequence();
    _sequence.SetTarget(this);
    const engine::Weak<EndLevelWindow> self(this);
    // For a reward of 25 the label runs from +26 to +50, one step per kCountStep; a larger reward
    // therefore counts for longer.
    for (std::int32_t i = 1; i <= _coinsCount; ++i) {
        _sequence.AppendCallback([self, i] {
            // The sum is made in 64 bits, since twice a large 32-bit count could overflow.
            if (EndLevelWindow* w = self.Get())
                if (w->_coinsTitle)
                    w->_coinsTitle->SetText(lm::FormatText("+{0}", static_cast<std::int64_t>(w->_coinsCount) + i));
        });
        _sequence.AppendInterval(kCountStep);
    }
    _sequence.Append(RewardFlight());
}

// Declining the offer skips the credit and the count-up and plays only the flight.
void EndLevelWindow::ContinueRewardAnimation() {
    SetInput(false);
    _rewardBtnBounceAnimation.Kill(true);
    _sequence.Kill(false);
    _sequence = RewardFlight();
    _sequence.SetTarget(this);
}

// Returns a sequence that can be played alone or appended to another, as the count-up does.
// Callers lock input first, because the offer's buttons are disabled only in its last callback.
engine::Sequence EndLevelWindow::RewardFlight() {
    using namespace engine::tween;
    engine::Sequence s = engine::Tweens::NewSequence();
    const engine::Weak<EndLevelWindow> self(this);
    // The coin changes parent in a callback rather than while building, so that after a doubling
    // it stays in place until the count-up is over.
    s.AppendCallback([self] {
        EndLevelWindow* w = self.Get();
        if (w && w->_coinIconRectTransform && w->_coinEndPosRectTransform)
            w->_coinIconRectTransform->SetParent(w->_coinEndPosRectTransform, true);
    });
    s.Append(lm::CoinFlight::Fly(_coinIconRectTransform, _coinIconCanvasGroup));
    // Inserted at time 0 so that the reward text fades during the flight instead of after it.
    s.Insert(0.0f, DOFade(_rewardCanvasGroup, 0.0f, kFade));
    // Placed right after the flight, so the landing is handled when the coin arrives and before
    // the closing fades.
    s.AppendCallback([self] {
        if (EndLevelWindow* w = self.Get()) lm::CoinFlight::Land(w->_shopContainer);
    });
    s.Append(DOFade(_giftCanvasGroup, 0.0f, kFade));
    s.Join(DOFade(_titleCanvasGroup, 1.0f, kFade));
    s.Join(DOFade(_subtitleCanvasGroup, 1.0f, kFade));
    s.Join(DOFade(_skipBtnCanvasGroup, 0.0f, kFade));
    s.Join(DOFade(_x2BtnCanvasGroup, 0.0f, kFade));
    s.Join(DOFade(_continueBtnCanvasGroup, 1.0f, kFade));
    // Switches the taps over in one step, from the offer to the continue button that has taken its
    // place.
    s.AppendCallback([self] {
        if (EndLevelWindow* w = self.Get()) {
            w->SetInput(true);
            w->SetContinueInteractable(true);
            w->SetRewardButtonsInteractable(false);
        }
    });
    return s;
}

void EndLevelWindow::StartGame() {
    // One press starts one level: the level loads while the window closes.
    if (_isStartingLevel) return;
    // Both continue buttons lead here, so the latch also covers a press on one followed by the
    // other; only Initialize releases it.
    _isStartingLevel = true;
    _sequenceFinishSound.Kill(false);
    const std::int32_t next = AppData::ClassicGamesEnded();
    // When no level exists at the next index, the main menu opens instead.
    if (_appData && _windowsManager && _appData->IsExistLevel(next)) {
        const engine::Weak<EndLevelWindow> self(this);
        _appData->LoadLocalLevel(
            next,
            [self](std::optional<lm::ProgressManager::LevelModel> level) {
                EndLevelWindow* w = self.Get();
                if (!w) return;
                // A level on the device that does not load goes the menu's way.
                if (level) LevelEndParts::OpenGameScreen(*w->_windowsManager, *w, *level, true);
                else w->OpenMainMenu();
            },
            false);
        // Without this return the menu would open while the level is still loading.
        return;
    }
    OpenMainMenu();
}

void EndLevelWindow::OpenMainMenu() {
    if (_gameManager) _gameManager->OpenMainMenu(0.0f);
    // Set before Close, so that the window leaves with this sideways move and not with the sides
    // chosen in the constructor.
    PreInitializeAnimation(lm::AnimationWindowType::pos, lm::Side::Right, lm::Side::Left);
    if (_windowsManager) _windowsManager->Close(this);
}

void EndLevelWindow::OnHided() {
    BaseWindowAnimatedMultiple::OnHided();
    if (_petView) _petView->Dispose();
    if (_ballsAnimation) _ballsAnimation->DefaultResetContainerAnimation();
    _sequenceFinishSound.Kill(false);
    _sequenceFinishSound = {};
    _rewardBtnBounceAnimation.Kill(false);
    // Pairs with the OnActivate made in Initialize.
    if (_coinsPanel) _coinsPanel->OnDeactivate();
}

// Switches taps for the whole window without touching the state of single buttons, so both layers
// must be on for a button to react.
void EndLevelWindow::SetInput(bool on) {
    if (_canvasRaycaster) _canvasRaycaster->SetEnabled(on);
}

// A group that takes no taps lets them through to what lies under it (the
// continue button and the doubling share a place).
void EndLevelWindow::SetContinueInteractable(bool on) {
    if (_continueBtnCanvasGroup) {
        _continueBtnCanvasGroup->SetInteractable(on);
        _continueBtnCanvasGroup->SetBlocksRaycasts(on);
    }
    // The full-screen button lies outside the continue group, so it and its graphic are switched
    // separately; otherwise the hit area would still catch taps during the offer.
    if (_continueBtnfullScreen) _continueBtnfullScreen->SetInteractable(on);
    if (_continueBtnfullScreenGraphic) _continueBtnfullScreenGraphic->SetRaycastTarget(on);
}

void EndLevelWindow::SetRewardButtonsInteractable(bool on) {
    if (_x2BtnCanvasGroup) {
        _x2BtnCanvasGroup->SetInteractable(on);
        _x2BtnCanvasGroup->SetBlocksRaycasts(on);
    }
    // The decline group only stops or passes raycasts, while its button carries the interactable
    // state itself.
    if (_skipBtnCanvasGroup) _skipBtnCanvasGroup->SetBlocksRaycasts(on);
    if (_noButton) _noButton->SetInteractable(on);
}

}  // namespace Client
