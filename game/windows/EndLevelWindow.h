#pragma once
// The window after every won level: the happy pet with its balls, a title
// and subtitle, the level-gift bar filling by one step and, on a level that
// paid coins, the gift box opening into the reward, which a rewarded ad may
// double. The coin then flies into the coins counter. Continue opens the
// next level when it is on the device, else the main menu; one press starts
// one level.
//
//   EndLevelWindow/ContinueFullScreen (the invisible full-screen continue)
//   EndLevelWindow/Pet, EndLevelWindow/Balls, EndLevelWindow/Title, EndLevelWindow/Subtitle
//   EndLevelWindow/Progress/Bar (its text: .../Bar/Title)
//   EndLevelWindow/Gift/Box, EndLevelWindow/Reward/Coins
//   EndLevelWindow/ContinueGroup/Continue, EndLevelWindow/DoubleGroup/Double,
//   EndLevelWindow/SkipGroup/NoThanks, EndLevelWindow/CoinsCounter/CoinsPanel

#include <cstdint>
#include <optional>

#include "engine/di/Injection.h"
#include "engine/tween/Sequence.h"
#include "game/level/LevelModel.h"
#include "ui/windows/BaseWindowAnimatedMultiple.h"

namespace engine {
class Graphic;
class Text;
}  // namespace engine
namespace lm {
class GiftOpeningAnimator;
class GiftProgressView;
class SpineAnimatorContainer;
}  // namespace lm
namespace UI {
class CoinsPanel;
}
namespace Client::Managers {
class GameManager;
}

namespace Client {

class AppData;
class PetView;
class ShopContainer;

class EndLevelWindow : public lm::BaseWindowAnimatedMultiple, public engine::di::IInjectable {
public:
    static constexpr std::string_view kTypeName = "EndLevelWindow";
    static constexpr float StartGiftScale = 0.59f;
    static constexpr float EndGiftScale = 1.2f;
    static constexpr float kFade = 0.3f;
    static constexpr float kCountStep = 0.05f;
    static constexpr float kBounceWait = 5.0f;
    static constexpr float kBounceScale = 1.1f;
    static constexpr float kBounceTime = 0.2f;

    static void BuildTemplate(engine::Object& root);

    EndLevelWindow();
    void Inject(const engine::di::Scope& scope) override;
    void Awake() override;

    // Before the show: the bar as it stood before this level, the reward
    // (0: none) and whether the window opens fast behind the white overlay
    // (the fanfare then waits for PlaySound).
    void Initialize(std::int32_t coinsCount, bool wasFastOpened);
    // The fanfare, then the pet's happy bark.
    void PlaySound();

    void OnStartShow() override;
    void OnShowed() override;
    void OnHided() override;

    void StartGame();
    void ShowRewardBtnListener();
    void ContinueRewardAnimation();

    std::int32_t CoinsCount() const { return _coinsCount; }
    bool HasReward() const { return _hasReward; }
    bool IsStartingLevel() const { return _isStartingLevel; }
    bool IsSoundPlaying() const { return _sequenceFinishSound.IsActive(); }
    lm::GiftProgressView* GiftProgress() const { return _giftProgress; }
    Client::PetView* PetView() const { return _petView; }

private:
    void PrepareAnimation();
    void OnRewardCompleted();
    void InputBack();
    void StartBounceAnimation();
    void SetInput(bool on);
    void SetContinueInteractable(bool on);
    void SetRewardButtonsInteractable(bool on);
    engine::Sequence RewardFlight();
    void OpenGameScreen(const lm::ProgressManager::LevelModel& level);
    void OpenMainMenu();

    // Injected.
    AppData* _appData = nullptr;
    ShopContainer* _shopContainer = nullptr;
    Managers::GameManager* _gameManager = nullptr;

    // Template.
    lm::GiftProgressView* _giftProgress = nullptr;
    engine::Button* _continueButton = nullptr;
    engine::Button* _continueBtnfullScreen = nullptr;
    engine::Graphic* _continueBtnfullScreenGraphic = nullptr;
    engine::Button* _x2Button = nullptr;
    engine::Button* _noButton = nullptr;
    Client::PetView* _petView = nullptr;
    lm::SpineAnimatorContainer* _ballsAnimation = nullptr;
    engine::CanvasGroup* _petCanvasGroup = nullptr;
    engine::CanvasGroup* _titleCanvasGroup = nullptr;
    engine::CanvasGroup* _subtitleCanvasGroup = nullptr;
    engine::CanvasGroup* _progressCanvasGroup = nullptr;
    engine::CanvasGroup* _continueBtnCanvasGroup = nullptr;
    engine::CanvasGroup* _x2BtnCanvasGroup = nullptr;
    engine::CanvasGroup* _skipBtnCanvasGroup = nullptr;
    engine::CanvasGroup* _giftCanvasGroup = nullptr;
    engine::CanvasGroup* _rewardCanvasGroup = nullptr;
    engine::CanvasGroup* _coinPanelCanvasGroup = nullptr;
    engine::CanvasGroup* _coinIconCanvasGroup = nullptr;
    lm::GiftOpeningAnimator* _giftOpeningAnimator = nullptr;
    engine::RectTransform* _giftRewardStartPos = nullptr;
    engine::RectTransform* _giftRewardPanelRectTransform = nullptr;
    engine::Text* _coinsTitle = nullptr;
    engine::RectTransform* _coinIconRectTransform = nullptr;
    engine::RectTransform* _coinStartPosRectTransform = nullptr;
    engine::RectTransform* _coinEndPosRectTransform = nullptr;
    engine::RectTransform* _rewardBtnRectTransform = nullptr;
    UI::CoinsPanel* _coinsPanel = nullptr;

    // State.
    std::int32_t _coinsCount = 0;
    bool _hasReward = false;
    std::int32_t _valueForProgressAnimation = 0;
    bool _fastOpened = false;
    bool _isStartingLevel = false;
    engine::Sequence _rewardBtnBounceAnimation;
    engine::Sequence _sequenceFinishSound;
    engine::Sequence _sequence;
};

}  // namespace Client
