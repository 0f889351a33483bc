/*
 * Builds the level screen's object tree, starts a level in the play engine and turns clicks and
 * engine events into boosters, pet reactions and windows. Initialize connects the engine's events
 * and starts the set-up, whose continuation raises _setUpDone; from then until the win the
 * boosters can act. OnStartShow picks the pet's mood, OnShowed the tutorial or prompt that is due,
 * and OnHided drops the connections and the pet routine. Callbacks handed to other windows or to
 * the white overlay hold weak references and look the object up again before using it.
 */
#include "game/screen/UIGameScreen.h"

#include <string>
#include <utility>

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/canvas/layout/GridLayoutGroup.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/core/Log.h"
#include "engine/core/Weak.h"
#include "engine/di/Scope.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/templates/TemplateRegistry.h"
#include "game/AppData.h"
#include "game/GameConstants.h"
#include "game/GameManager.h"
#include "game/RemoteInfo.h"
#include "game/RemoteKey.h"
#include "game/board/WordsView.h"
#include "game/economy/CoinsPanel.h"
#include "game/economy/PetManager.h"
#include "game/economy/ShopContainer.h"
#include "game/pet/CounterBonesView.h"
#include "game/pet/PetView.h"
#include "game/play/Game.h"
#include "game/screen/GameButton.h"
#include "game/windows/EndLevelWindow.h"
#include "game/tutorial/BoosterTutorial.h"
#include "game/tutorial/Tooltip.h"
#include "game/windows/ChangeBrushesWindow.h"
#include "game/windows/ConfirmSkipLevelWindow.h"
#include "monetisation/ads/AdsManager.h"
#include "runtime/CoroutineManager.h"
#include "runtime/extensions/StringExtensions.h"
#include "runtime/extensions/TextFormat.h"
#include "services/remoteconfig/RemoteConfigManager.h"
#include "ui/settings/SettingsWindow.h"
#include "ui/templates/UiTemplate.h"
#include "ui/tools/WhiteScreen.h"
#include "ui/windows/IWindowsManager.h"
#include "ui/windows/NotEnoughCoinsWindow.h"
#include "ui/windows/PetEatingWindow.h"
#include "ui/windows/PetTutorialWindow.h"

namespace Client {
namespace {
using Remote = lm::RemoteConfigManager<lm::RemoteKey>;
using Placement = GameConstants::AdsPlacement;

// Runs fn when the white overlay has covered the screen (at once without one).
void UnderWhiteScreen(std::function<void()> fn) {
    // fn is called without a test on the path with no overlay, so it must not be empty: calling an
    // empty std::function throws.
    if (auto* white = lm::WhiteScreen::Instance())
        white->Show(std::move(fn));
    else
        fn();
}

// Runs onEnd after the overlay has gone, or at once without one. onEnd may be empty, which is why
// the direct path tests it first.
void HideWhiteScreen(std::function<void()> onEnd = {}) {
    if (auto* white = lm::WhiteScreen::Instance())
        white->Hide(std::move(onEnd));
    else if (onEnd)
        onEnd();
}

}  // namespace

// The template's lines, with access to the screen's fields.
class UIGameScreenTemplate {
public:
    static void Build(engine::Object& root);

private:
    static GameButton* Booster(lm::UiTemplate& t, const char* name, const char* look, bool withCost);
};

// Adds a button and puts a GameButton on the same object. Without a cost, the text and the label
// stay null, and GameButton checks both before use.
GameButton* UIGameScreenTemplate::Booster(lm::UiTemplate& t, const char* name, const char* look, bool withCost) {
    engine::Button* button = nullptr;
    engine::Text* cost = nullptr;
    t.Button(name, look).Bind(button);
    engine::Object& buttonObject = t.Last();
    auto* gameButton = buttonObject.AddComponent<GameButton>();
    engine::Object* costLabel = nullptr;
    if (withCost) {
        // The cost badge sits under the button, so it goes with it.
        t.Panel(std::string(name) + "Cost", "CostBadge");
        // Taken while the badge panel is still the object just added; the coin and the value
        // follow it.
        costLabel = &t.Last();
        t.Image("Coin", "CoinIcon").Label("Value", "BadgeText", "").Bind(cost).End();
        // The badge was created beside the button. Moving it under the button lets Initialize hide
        // both with one SetActive, and gives paths such as Hint/HintCost/Value.
        costLabel->GetComponent<engine::RectTransform>()->SetParent(
            buttonObject.GetComponent<engine::RectTransform>(), false);
    }
    gameButton->SetParts(button, withCost, cost, costLabel);
    return gameButton;
}

void UIGameScreenTemplate::Build(engine::Object& root) {
    using engine::templates::TemplateRegistry;
    lm::UiTemplate t(root, "Windows/UIGameScreen");
    // The screen's fields are filled directly through w while the tree grows, which the friend
    // declaration in UIGameScreen permits.
    UIGameScreen* w = t.Window<UIGameScreen>();
    t.Image("Background", "Backdrop");

    // The top bar.
    t.Group("TopBar");
    w->_coinsPanel = TemplateRegistry::Instantiate<UI::CoinsPanel>(UI::CoinsPanel::kTemplateName, &t.Last(), false);
    if (w->_coinsPanel)
        if (auto* rect = w->_coinsPanel->GetObject().GetComponent<engine::RectTransform>())
            rect->SetAnchoredPosition({-260.0f, 0.0f});
    t.Button("Settings", "SettingsButton").Bind(w->_optionsBtn);
    t.Button("Home", "HomeButton").Bind(w->_homeBtn);
    t.End();

    // The board: the grid that first places the cells, the stroke holders
    // and the cell holder over it.
    Quillon::Game::References refs;
    t.Group("Board").Bind(refs.fieldRectTransform);
    t.Group("Grid").With<engine::GridLayoutGroup>(&refs.gridLayoutGroup).End();
    t.Group("Lines").Bind(refs.lineParent).End();
    t.Group("Drawing").Bind(refs.drawingLineParent).End();
    t.Group("Cells").Bind(refs.cellParent).End();
    t.Group("Hand").Bind(refs.handParent).End();
    t.End();
    refs.gridLayoutGroup->SetChildAlignment(engine::TextAnchor::MiddleCenter);

    // The words panel.
    t.Group("WordsPanel").Group("Questions").Bind(refs.questionParent).End().End();
    // The words view is created inside the questions group, so that group has to be bound before
    // this call.
    refs.wordsView = TemplateRegistry::Instantiate<Quillon::WordsView>(Quillon::WordsView::kTemplateName,
                                                                       &refs.questionParent->GetObject(), false);

    // The engine.
    t.Group("Game");
    w->_game = t.Last().AddComponent<Quillon::Game>();
    // refs is moved away here, so every board and words part has to be bound above, and nothing
    // below may read it.
    w->_game->SetReferences(std::move(refs));
    t.End();

    // The pet with its tooltip and the bones counter.
    t.Group("PetArea").Bind(w->_petParent);
    // The pet takes taps over its whole area; the drawn puppy takes none.
    t.Group("Pet").Bind(w->_pet);
    engine::Object& pet = t.Last();
    // Alpha 0 keeps this image unseen while it still gives the button a surface that can take
    // taps.
    pet.AddComponent<engine::Image>()->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
    w->_petOnClickBtn = pet.AddComponent<engine::Button>();
    t.Group("Puppy");
    w->_petView = PetView::Build(t.Last());
    t.End().End();

    engine::CanvasGroup* tooltipGroup = nullptr;
    engine::Text* tooltipText = nullptr;
    t.Panel("Tooltip", "TooltipPanel").With<engine::CanvasGroup>(&tooltipGroup).With<Tooltip>(&w->_petTooltip);
    engine::Object& tooltip = t.Last();
    t.Label("Message", "Caption", "").Bind(tooltipText).End();
    w->_petTooltip->SetParts(tooltipGroup, tooltipText);
    tooltip.SetActive(false);
    t.End();
    w->_counterBones = TemplateRegistry::Instantiate<CounterBonesView>(CounterBonesView::kTemplateName,
                                                                       &w->_petParent->GetObject(), false);

    // The boosters.
    t.Group("Boosters");
    w->_hintBtn = Booster(t, "Hint", "HintButton", true);
    w->_skipBtn = Booster(t, "Skip", "SkipButton", true);
    w->_rotateBtn = Booster(t, "Turn", "TurnButton", false);
    w->_changeMarketBtn = Booster(t, "Brush", "BrushButton", false);
    t.End();

    // The booster tutorial, over everything else.
    BoosterTutorial::Parts parts;
    t.Group("BoosterTutorial").With<BoosterTutorial>(&w->_boosterTutorial);
    engine::Object& tutorial = t.Last();
    t.Image("Dim", "Dim").Bind(parts.bg);
    t.Group("Static").With<engine::CanvasGroup>(&parts.staticCanvasGroup);
    t.Label("Prompt", "Body", "").Bind(parts.prompt).End();
    t.Group("PetHolder").Bind(parts.petParent).End();
    t.Group("Hints").With<engine::CanvasGroup>(&parts.tutor1CanvasGroup);
    t.Label("HintCost", "BadgeText", "").Bind(parts.hintCost);
    t.Label("SkipCost", "BadgeText", "").Bind(parts.skipCost).End();
    t.Group("Brushes").With<engine::CanvasGroup>(&parts.tutor2CanvasGroup).End();
    t.End();
    // These are the real booster buttons, not copies, so this block has to follow the one that
    // creates them; before that the four pointers are null.
    for (GameButton* b : {w->_hintBtn, w->_skipBtn, w->_rotateBtn, w->_changeMarketBtn})
        parts.bouncingElements.push_back(b->GetObject().GetComponent<engine::RectTransform>());
    w->_boosterTutorial->SetParts(std::move(parts));
    tutorial.SetActive(false);
}

void UIGameScreen::BuildTemplate(engine::Object& root) { UIGameScreenTemplate::Build(root); }

// Sets the base window's default sides. OnClickHome and OpenNextWindow choose other ones through
// PreInitializeAnimation just before they close the screen.
UIGameScreen::UIGameScreen() {
    _multiplierPos = 1.0f;
    _showSide = lm::Side::Top;
    _hideSide = lm::Side::Bottom;
}

// The screen keeps plain pointers to objects it does not own, so these have to outlive it.
void UIGameScreen::Inject(const engine::di::Scope& scope) {
    _appData = &scope.Resolve<AppData>();
    _shopContainer = &scope.Resolve<ShopContainer>();
    _gameManager = &scope.Resolve<Managers::GameManager>();
}

// Connects the buttons once for the life of the screen. The costs on the hint and skip labels are
// read here, while the click handlers read the remote value again when they need the price.
void UIGameScreen::Awake() {
    BaseWindowAnimatedMultiple::Awake();
    if (_optionsBtn) _optionsBtn->onClick().Add([this] { OpenSettings(); });
    if (_homeBtn) _homeBtn->onClick().Add([this] { OnClickHome(); });
    if (_rotateBtn)
        _rotateBtn->Initialize(
            [this] {
                if (BoostersUsable()) _game->RotateField();
            },
            0);
    if (_hintBtn) _hintBtn->Initialize([this] { OnClickHint(); }, Remote::GetInt(lm::RemoteKey::hint_cost));
    if (_skipBtn) _skipBtn->Initialize([this] { OnClickSkip(); }, Remote::GetInt(lm::RemoteKey::skip_cost));
    if (_changeMarketBtn) _changeMarketBtn->Initialize([this] { OnClickBrush(); }, 0);
    if (_petOnClickBtn) _petOnClickBtn->onClick().Add([this] { OnClickPet(); });
}

// Repeats the part of OnHided that matters if the screen is destroyed without being hidden: the
// event handlers capture this, so they must not stay connected.
void UIGameScreen::OnDestroy() {
    Unsubscribe();
    lm::CoroutineManager::StopCoroutineStatic(_petTimerCoroutine);
    BaseWindowAnimatedMultiple::OnDestroy();
}

// _setUpDone is tested beside the engine's own flags because Initialize clears it before the
// engine is asked to load, which shuts the boosters off between two levels.
bool UIGameScreen::BoostersUsable() const { return _game && _setUpDone && _game->IsLoadCompleted() && !_game->IsWin; }

void UIGameScreen::SetScreenInputState(bool enabled) {
    _inputEnabled = enabled;
    // The flag is stored even without a raycaster, so IsScreenInputEnabled reports the last
    // requested state.
    if (_canvasRaycaster) _canvasRaycaster->SetEnabled(enabled);
}

// ---- a level

void UIGameScreen::Initialize(const std::optional<lm::ProgressManager::LevelModel>& level, std::int32_t levelNum,
                              bool /*restart*/, bool /*isHowToPlay*/, bool isFastShow, bool showSpecialPetPrompt) {
    _isFastShow = isFastShow;
    _showSpecialPetPrompt = showSpecialPetPrompt;
    // Lifts the lock a confirmed skip leaves behind: OnClickSkip turns input off and does not turn
    // it on again, so the next level has to.
    SetScreenInputState(true);
    if (_coinsPanel) _coinsPanel->OnActivate();

    if (_counterBones) {
        // The bones counter is visible only while the pet is active and hungry at the moment the
        // level starts.
        _counterBones->GetObject().SetActive(PetManager::IsActive() && PetManager::IsHungry());
        _counterBones->Initialize();
    }

    // The buttons appear from the threshold level upwards. If hint_tutor_show were 5, hint and
    // skip would be hidden at level 4 and shown at 5, 6 and later.
    const std::int32_t p = AppData::PlayerLevel();
    const bool hints = p >= Remote::GetInt(lm::RemoteKey::hint_tutor_show);
    const bool features = p >= Remote::GetInt(lm::RemoteKey::marker_tutor_show);
    if (_hintBtn) _hintBtn->GetObject().SetActive(hints);
    if (_skipBtn) _skipBtn->GetObject().SetActive(hints);
    if (_rotateBtn) _rotateBtn->GetObject().SetActive(features);
    if (_changeMarketBtn) _changeMarketBtn->GetObject().SetActive(features);

    // Initialize can run again on the same screen. Dropping the old connections first keeps one
    // event from being handled twice, and connecting before Init means that events raised during
    // set-up are heard too.
    Unsubscribe();
    _gameEvents += _game->OnLevelCompleted.Connect([this](std::int32_t reward) { OnLevelCompleted(reward); });
    _gameEvents += _game->OnAddBone.Connect(
        [this](Quillon::CellView* cell, std::function<void()> onDone) { OnAddBone(cell, std::move(onDone)); });
    _gameEvents += _game->OnClickBone.Connect([this] { OnClickBone(); });

    _levelNum = levelNum;
    _isLevelComplete = false;
    // Must be cleared before Init, whose continuation sets it; clearing it afterwards could wipe
    // out the result of a set-up that had already finished.
    _setUpDone = false;

    // Remembered for OnShowed, which does the closing. The engine is not started on this path, so
    // _setUpDone stays false and the boosters stay idle.
    _levelMissing = !level;
    if (!level) {
        // Nothing to play: once shown, the screen hands back to the menu.
        engine::Log::Error("Level doesn't exist! {}", levelNum);
        return;
    }
    engine::PlayerPrefs::Save();
    // The continuation may arrive after the screen is gone, so it holds a weak reference rather
    // than this.
    const engine::Weak<UIGameScreen> self(this);
    _game->Init(
        level->level, AppData::ClassicGamesEnded(), std::to_string(level->Key),
        [self](bool restored, std::int32_t interShowedCount, float /*time*/) {
            UIGameScreen* screen = self.Get();
            if (!screen) return;
            // The count is copied only for a restored level; otherwise the engine keeps the value
            // it has.
            if (restored) screen->_game->InterShowedCount = interShowedCount;
            screen->_setUpDone = true;
        },
        level->IsLooped, false);
}

// The connections live in one set and are dropped together. Initialize, OnHided and OnDestroy all
// call this, so it often runs on a set that is already empty.
void UIGameScreen::Unsubscribe() { _gameEvents.Clear(); }

// ---- buttons

void UIGameScreen::OnClickHint() {
    if (!BoostersUsable()) return;
    const std::int32_t cost = Remote::GetInt(lm::RemoteKey::hint_cost);
    // This method only checks the balance and takes no coins itself; the cost goes along to
    // HintBooster. OnClickSkip differs, as it pays before calling the engine.
    if (_shopContainer && _shopContainer->CanUseCurrencyCount(CurrencyType::Coin, cost))
        _game->HintBooster(cost);
    else
        OpenNotEnoughCoins();
}

// The balance is checked before the confirmation opens, but coins are taken only when the player
// confirms. cost is captured at the click, so the price shown in the window is the price paid even
// if the remote value changes meanwhile.
void UIGameScreen::OnClickSkip() {
    if (!BoostersUsable()) return;
    const std::int32_t cost = Remote::GetInt(lm::RemoteKey::skip_cost);
    if (!_shopContainer || !_shopContainer->CanUseCurrencyCount(CurrencyType::Coin, cost)) {
        OpenNotEnoughCoins();
        return;
    }
    const engine::Weak<UIGameScreen> self(this);
    _windowsManager->OpenWindow<ConfirmSkipLevelWindow>([self, cost](ConfirmSkipLevelWindow* window) {
        window->Initialize(cost, [self, cost] {
            UIGameScreen* screen = self.Get();
            // The level may have been won, or the screen destroyed, while the window was open;
            // asking again keeps the player from paying for a skip that can no longer run.
            if (!screen || !screen->BoostersUsable()) return;
            // Input goes off before the payment, so no further tap on this screen can start
            // another booster while the skip runs.
            screen->SetScreenInputState(false);
            screen->_shopContainer->UseCurrencyCount(CurrencyType::Coin, cost);
            screen->_game->HintSkip(cost);
        });
    });
}

void UIGameScreen::OnClickBrush() {
    if (!BoostersUsable()) return;
    // The choice made in the window concerns only the engine, so the callback holds that weakly
    // and does not need the screen.
    const engine::Weak<Quillon::Game> game(_game);
    _windowsManager->OpenWindow<ChangeBrushesWindow>([game](ChangeBrushesWindow* window) {
        window->Initialize([game] {
            if (Quillon::Game* g = game.Get()) g->SelectMarker();
        });
    });
}

// Works apart from the level's state: unlike the boosters, it does not ask BoostersUsable, so the
// tooltip also answers during set-up and after the win.
void UIGameScreen::OnClickPet() {
    if (PetManager::IsActive() && _petTooltip) _petTooltip->Show(PetHungerText(), kPetTooltipDelay);
}

// Progress is saved first, while the engine still holds the level, since OnHided disposes the
// engine. IsWin with _isLevelComplete still false means that the win has happened but
// OnLevelCompleted has not reached the screen, so no level-end window has been opened for the
// reward.
void UIGameScreen::OnClickHome() {
    if (_gameManager) _gameManager->SaveProgress();
    // The win's reward is in the wallet; with no level-end window to bring
    // the counter up to it, it comes up now.
    if (_game && _game->IsWin && !_isLevelComplete && _shopContainer) _shopContainer->UpdateVisible(CurrencyType::Coin);
    const engine::Weak<UIGameScreen> self(this);
    UnderWhiteScreen([self] {
        UIGameScreen* screen = self.Get();
        if (!screen) return;
        // The menu opens before this screen closes, so there is already a window behind the
        // overlay when the screen goes.
        if (screen->_gameManager) screen->_gameManager->OpenMainMenu(0.0f);
        screen->PreInitializeAnimation(lm::AnimationWindowType::pos, lm::Side::Right, lm::Side::Left);
        if (screen->_windowsManager) screen->_windowsManager->CloseFast(screen);
        // The overlay is lifted from the ad's callback whatever result it reports, so an
        // interstitial that was not shown does not hold the player up as long as the callback
        // runs.
        lm::AdsManager::ShowInterstitial(Placement::BackToMain, [](bool) { HideWhiteScreen(); });
    });
}

// ---- the engine's events

void UIGameScreen::OnClickBone() {
    if (_petTooltip)
        _petTooltip->Show(lm::StringExtensions::Translate("game_wnd_pet_prompt_title_3"), kPetTooltipDelay);
}

// onDone is either handed to the counter's animation or called at once, so the sender is still
// answered when there is no counter. The recovery animation plays only if the pet is no longer
// hungry when the event arrives.
void UIGameScreen::OnAddBone(Quillon::CellView* cell, std::function<void()> onDone) {
    if (!PetManager::IsHungry() && _petView) _petView->PlayAnimation(PetAnimations::bad_to_happy);
    if (_counterBones)
        _counterBones->PlayCounterAnim(cell, std::move(onDone));
    else if (onDone)
        onDone();
}

void UIGameScreen::OnLevelCompleted(std::int32_t reward) {
    // A repeated event must not open a second level-end window. The same flag tells OnClickHome
    // that the counter needs no update from there.
    if (_isLevelComplete) return;
    _isLevelComplete = true;
    // The rating path continues in OpenNextWindow, which fades between the windows; the other path
    // uses the white overlay and an interstitial.
    if (RemoteConfig::RemoteInfo::IsTimeForRateDialog() && _gameManager) {
        const engine::Weak<UIGameScreen> self(this);
        _gameManager->ShowRateUsAfterEndLevel([self, reward] {
            if (UIGameScreen* screen = self.Get()) screen->OpenNextWindow(reward);
        });
    } else {
        ShowLevelResults(reward);
    }
}

// Everything up to the ad happens behind the overlay: the level-end window opens, this screen
// closes, then the interstitial is requested. The window is opened fast, since its entrance would
// not be seen.
void UIGameScreen::ShowLevelResults(std::int32_t reward) {
    const engine::Weak<UIGameScreen> self(this);
    UnderWhiteScreen([self, reward] {
        UIGameScreen* screen = self.Get();
        if (!screen) return;
        EndLevelWindow* end = screen->OpenLevelEndWindow(reward, true);
        if (screen->_windowsManager) screen->_windowsManager->CloseFast(screen);
        // end is null when there is no windows manager, and the window may also close during the
        // ad; the weak reference covers both.
        const engine::Weak<EndLevelWindow> endRef(end);
        lm::AdsManager::ShowInterstitial(Placement::EndLevelWindowInter, [endRef](bool) {
            // The sound waits until the overlay has gone, so it starts when the window can be
            // seen.
            HideWhiteScreen([endRef] {
                if (EndLevelWindow* w = endRef.Get()) w->PlaySound();
            });
        });
    });
}

// Both windows change by alpha, one fading out as the other fades in, so this path passes
// openedFast as false and closes with Close instead of CloseFast.
void UIGameScreen::OpenNextWindow(std::int32_t reward) {
    PreInitializeAnimation(lm::AnimationWindowType::alpha, lm::Side::Right, lm::Side::Left);
    OpenLevelEndWindow(reward, false);
    if (_windowsManager) _windowsManager->Close(this);
}

// ---- the pet

std::string UIGameScreen::PetHungerText() {
    if (PetManager::IsHungry()) return lm::StringExtensions::Translate("game_wnd_pet_prompt_title_1");
    // The translated sentence is a pattern; FormatText puts the remaining time until hunger into
    // it.
    return lm::FormatText(lm::StringExtensions::Translate("game_wnd_pet_prompt_title_2"),
                          lm::PetEatingWindow::LeftTimeText(PetManager::LeftTimeForHungry()));
}

void UIGameScreen::ShowPetPrompt(float delay) {
    // Cleared before the tooltip is shown, so a later OnShowed does not repeat the prompt unless
    // the flag is raised again.
    AppData::IsNeedShowPetPrompt = false;
    if (_petTooltip) _petTooltip->Show(PetHungerText(), delay);
}

void UIGameScreen::OpenPetTutorial() {
    if (AppData::PetTutorialShowed() || !PetManager::IsActive() || !_windowsManager) return;
    // Input stays off until the tutorial window runs the action given to it below, which turns it
    // on again and shows the hunger prompt.
    SetScreenInputState(false);
    const engine::Weak<UIGameScreen> self(this);
    _windowsManager->OpenWindow<lm::PetTutorialWindow>([self](lm::PetTutorialWindow* window) {
        window->Initialize([self] {
            UIGameScreen* screen = self.Get();
            if (!screen) return;
            screen->SetScreenInputState(true);
            screen->ShowPetPrompt(kPetPromptAfterTutorialDelay);
        });
    });
}

// Checks once per kPetTimerStep whether the pet has become hungry and then plays the change of
// mood. It runs on the shared routine host and may outlast the screen, so it is static and takes a
// weak reference.
engine::Routine UIGameScreen::PetTimerRoutine(engine::Weak<UIGameScreen> self) {
    while (true) {
        engine::WaitForSeconds second{kPetTimerStep};
        co_await second;
        // Looked up after each wait and not kept across it, because the screen can be destroyed
        // while the routine is suspended.
        UIGameScreen* screen = self.Get();
        if (!screen) co_return;
        if (PetManager::IsActive() && PetManager::IsHungry()) {
            if (screen->_petView) screen->_petView->PlayAnimation(PetAnimations::happy_to_bad);
            // The change is played once and the routine ends; OnStartShow starts a new one when
            // the screen is next shown with an active pet that is not hungry.
            co_return;
        }
    }
}

// ---- the window's callbacks

void UIGameScreen::OnStartShow() {
    BaseWindowAnimatedMultiple::OnStartShow();
    const bool active = PetManager::IsActive();
    // An already hungry pet starts out sad and needs no timer, as there is no change left to wait
    // for.
    if (active && PetManager::IsHungry()) {
        if (_petView) _petView->PlayAnimation(PetAnimations::sad);
        return;
    }
    // An inactive pet is shown happy as well, but gets no timer because it cannot become hungry
    // here.
    if (_petView) _petView->PlayAnimation(PetAnimations::happy);
    if (active) {
        // Showing the screen again must not leave an earlier routine polling beside the new one.
        lm::CoroutineManager::StopCoroutineStatic(_petTimerCoroutine);
        _petTimerCoroutine = lm::CoroutineManager::StartCoroutineStatic(PetTimerRoutine(engine::Weak<UIGameScreen>(this)));
    }
}

void UIGameScreen::OnShowed() {
    BaseWindowAnimatedMultiple::OnShowed();
    // Returns before any tutorial is considered, since no level was started behind this screen.
    if (_levelMissing) {
        // As after a failed download: this screen closes, the menu comes back.
        if (_windowsManager) _windowsManager->CloseFast(this);
        if (_gameManager) _gameManager->OpenMainMenu(0.0f);
        return;
    }
    const bool petActive = PetManager::IsActive();
    // While the pet tutorial is still due, neither the prompt nor the booster tutorials are
    // offered. After a fast show it is not opened here either; OpenPetTutorial is public, so a
    // caller can open it later.
    if (!AppData::PetTutorialShowed() && petActive) {
        if (!_isFastShow) OpenPetTutorial();
        return;
    }
    if (petActive && AppData::IsNeedShowPetPrompt && _showSpecialPetPrompt) ShowPetPrompt(kPetTooltipDelay);
    // The tutorials ask for the exact level, unlike the buttons. With thresholds of 5 and 8, level
    // 5 offers the hint tutorial, level 8 the features one, and level 6 neither. If both
    // thresholds are equal, the hint tutorial goes first and the other can follow on a later
    // showing at that level.
    const std::int32_t p = AppData::PlayerLevel();
    if (!AppData::BoostersTutorialShowed() && p == Remote::GetInt(lm::RemoteKey::hint_tutor_show))
        ShowBoosterTutorial(true);
    else if (!AppData::FeaturesTutorialShowed() && p == Remote::GetInt(lm::RemoteKey::marker_tutor_show))
        ShowBoosterTutorial(false);
}

void UIGameScreen::ShowBoosterTutorial(bool isHints) {
    if (!_boosterTutorial) return;
    // Hints are paused before the overlay appears and resumed by its callback, which holds the
    // engine weakly in case the level has gone by then.
    if (_game) _game->SetHintsPaused(true);
    const engine::Weak<Quillon::Game> game(_game);
    _boosterTutorial->Show(isHints, _pet, _petParent, [game] {
        if (Quillon::Game* g = game.Get()) g->SetHintsPaused(false);
    });
}

void UIGameScreen::OnHided() {
    BaseWindowAnimatedMultiple::OnHided();
    // Disconnected before the engine is disposed below, so nothing raised during disposal can
    // reach this screen's handlers.
    Unsubscribe();
    if (_coinsPanel) _coinsPanel->OnDeactivate();
    if (_petView) _petView->Dispose();
    if (_game) _game->Dispose();
    if (_counterBones) _counterBones->Dispose();
    lm::CoroutineManager::StopCoroutineStatic(_petTimerCoroutine);
    // The handle is emptied so that the stop in OnDestroy does not act on a routine that has
    // already ended.
    _petTimerCoroutine = {};
}

// ---- windows of the way out

EndLevelWindow* UIGameScreen::OpenLevelEndWindow(std::int32_t reward, bool openedFast) {
    // Returns null without a windows manager. The window is initialised before it is shown on both
    // paths, so it does not appear without its reward.
    if (!_windowsManager) return nullptr;
    auto* end = _windowsManager->GetWindow<EndLevelWindow>();
    end->Initialize(reward, openedFast);
    if (openedFast) {
        _windowsManager->ShowFastWindow(end);
    } else {
        end->PreInitializeAnimation(lm::AnimationWindowType::alpha, lm::Side::Right, lm::Side::Left);
        _windowsManager->ShowWindow(end);
    }
    return end;
}

void UIGameScreen::OpenSettings() {
    // Initialised through the returned window straight after opening, where OnClickSkip and
    // OnClickBrush do it in the callback given to OpenWindow.
    if (_windowsManager) _windowsManager->OpenWindow<lm::SettingsWindow>()->Initialize({}, true);
}

void UIGameScreen::OpenNotEnoughCoins() {
    if (_windowsManager) _windowsManager->OpenWindow<lm::NotEnoughCoinsWindow>()->Initialize();
}

}  // namespace Client
