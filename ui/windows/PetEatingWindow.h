#pragma once
// Shown when a bone fed the pet. Part one: the pet eats while a countdown
// runs from 00:07 to 00:00 (skip ends it at once); part two: the happy pet
// and the time until it is hungry again, refreshed every second. Ok and
// close both close it; once it has hidden the caller's action runs, once
// per Initialize.
//
//   PetEatingWindow/Panel/Pet
//   PetEatingWindow/Panel/Part1/Title, .../Part1/Timer, .../Part1/Skip
//   PetEatingWindow/Panel/Part2/Title, .../Part2/Subtitle, .../Part2/Ok
//   PetEatingWindow/Panel/Close

#include <functional>
#include <string>

#include "engine/core/Weak.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Sequence.h"
#include "runtime/DateTime.h"
#include "ui/windows/BaseWindowAnimatedPosAlpha.h"

namespace engine {
class Text;
}
namespace Client {
class PetView;
}

namespace lm {

class SpineAnimator;

class PetEatingWindow : public BaseWindowAnimatedPosAlpha {
public:
    static constexpr std::string_view kTypeName = "PetEatingWindow";
    static constexpr int TimeAnimation = 7;
    static constexpr float kBarkDelay = 6.5f;
    // Where skip moves the eating animation: near its end.
    static constexpr float kSkipTrackTime = 6.133f;
    static constexpr float kPartFadeTime = 0.3f;
    static constexpr const char* kTimerFormat = "{0:00}:{1:00}";
    static constexpr const char* kSubtitleKey = "pet_eating_window_subtitle_2";

    static void BuildTemplate(engine::Object& root);

    // onContinueAction runs once the window has hidden.
    void Initialize(std::function<void()> onContinueAction);

    // The hunger text of the subtitle for a time left: "05h 07m" from one hour
    // on (whole hours, so a day or more reads 24h and up), else "07m 09s";
    // a time already over reads "00m 00s".
    static std::string LeftTimeText(const TimeSpan& left);

    void OnStartShow() override;
    void OnHided() override;
    void Awake() override;
    void OnDestroy() override;

    int TimeLeft() const { return _timeLeft; }
    Client::PetView* PetView() const { return _petView; }

private:
    void SetTimer(int seconds);
    void SetSubtitle();
    void OnClickSkip();
    void ShowPart2();
    void StopRoutines();
    static engine::Routine Countdown(engine::Weak<PetEatingWindow> self);
    static engine::Routine SubtitleRefresh(engine::Weak<PetEatingWindow> self);

    engine::Button* _skipBtn = nullptr;
    engine::Button* _closeBtn = nullptr;
    engine::Button* _okBtn = nullptr;
    engine::Text* _titleTimer = nullptr;
    engine::Text* _subtitle = nullptr;
    Client::PetView* _petView = nullptr;
    SpineAnimator* _petViewAnimator = nullptr;
    engine::CanvasGroup* _part1 = nullptr;
    engine::CanvasGroup* _part2 = nullptr;

    int _timeLeft = TimeAnimation;
    std::function<void()> _onContinueAction;
    engine::RoutineHandle _animationCoroutine;
    engine::RoutineHandle _subTitleTextCoroutine;
    engine::Sequence _sequence;
};

}  // namespace lm
