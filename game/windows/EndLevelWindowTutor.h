#pragma once
// The window after the first-run tutorial level: the happy pet with its
// balls, a title, a subtitle and a continue button that loads the first real
// level, downloading it behind the level loader when it is not on the
// device. Shown after a tutorial replayed from the settings, continue only
// closes it. One press starts one level; a failed attempt leaves the window
// for another press.
//
//   EndLevelWindowTutor/Pet, EndLevelWindowTutor/Balls, EndLevelWindowTutor/Title,
//   EndLevelWindowTutor/Subtitle, EndLevelWindowTutor/ContinueGroup/Continue

#include <string>

#include "engine/di/Injection.h"
#include "engine/tween/Sequence.h"
#include "game/level/LevelModel.h"
#include "ui/windows/BaseWindowAnimatedMultiple.h"

namespace lm {
class SpineAnimatorContainer;
}

namespace Client {

class AppData;
class PetView;

class EndLevelWindowTutor : public lm::BaseWindowAnimatedMultiple, public engine::di::IInjectable {
public:
    static constexpr std::string_view kTypeName = "EndLevelWindowTutor";
    static constexpr float kFade = 0.3f;

    static void BuildTemplate(engine::Object& root);

    EndLevelWindowTutor();
    void Inject(const engine::di::Scope& scope) override;
    void Awake() override;

    void Initialize(bool fromSettings);
    void OnStartShow() override;
    void OnShowed() override;
    void OnHided() override;
    void OnClickContinue();
    // The pet's animation and pending sound reset.
    void Dispose();
    std::string ClassName() const { return std::string(kTypeName); }

    bool IsStartingLevel() const { return _isStartingLevel; }
    Client::PetView* PetView() const { return _petView; }

private:
    void LoadAndOpen(int levelNumber);
    void OpenGameWindowNew(const lm::ProgressManager::LevelModel& level);
    void SetInput(bool on);

    AppData* _appData = nullptr;
    engine::Button* _continueButton = nullptr;
    Client::PetView* _petView = nullptr;
    lm::SpineAnimatorContainer* _ballsAnimation = nullptr;
    engine::CanvasGroup* _petCanvasGroup = nullptr;
    engine::CanvasGroup* _titleCanvasGroup = nullptr;
    engine::CanvasGroup* _subtitleCanvasGroup = nullptr;
    engine::CanvasGroup* _continueBtnCanvasGroup = nullptr;

    bool _isFromSettings = false;
    bool _isStartingLevel = false;
    engine::Sequence _sequence;
};

}  // namespace Client
