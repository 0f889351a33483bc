#pragma once
// The main menu's bonus-gift button: shown only while the remote switch
// bonus_gift_enabled is on; an idle sparkle animation while a gift can be
// taken, else a countdown to the next gift with a clock arrow that turns a
// quarter step a second (at -90 degrees in the last hour). Tapping it raises
// OnClickEvent (the menu opens the shop). The countdown runs on the button's
// own object, so it ends with the button.
//
//   GiftMenuButton (the button), .../Gift, .../Blick_<1..5>, .../Timer (Arrow, Text)

#include <array>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Sequence.h"
#include "runtime/DateTime.h"

namespace engine {
class Button;
class RectTransform;
class Text;
}  // namespace engine

namespace Client {

class GiftMenuButton : public engine::Component {
public:
    static constexpr const char* PrefsKeyLastShopWindowOpen = "last_opened_show_time";
    static constexpr const char* kTemplateName = "UI/GiftMenuButton";
    static constexpr std::array<float, 4> kArrowsAngles{-90.0f, -180.0f, 90.0f, 0.0f};

    static void BuildTemplate(engine::Object& root);

    // The last day the shop was opened (nothing reads it).
    static lm::DateTime LastOpenedShopWindowTime();
    // Stores today, at midnight.
    static void UpdateLastOpenedShopWindowTime();

    // Until the next bonus gift: an hour after the last while gifts are left
    // today, else the midnight after the last.
    static lm::TimeSpan TimeToNextGift();
    // Hours and minutes from an hour on, else minutes and seconds.
    static std::string TimeText(lm::TimeSpan span);

    engine::Event<> OnClickEvent;

    void UpdateView();

    void Awake() override;
    void OnDestroy() override;

    engine::Text* Timer() const { return _timer; }
    engine::Object* TimerObject() const { return _timerObject; }
    engine::RectTransform* Arrow() const { return _arrow; }
    engine::RectTransform* Gift() const { return _gift; }
    bool IsTimerWorked() const { return _isTimerWorked; }

private:
    void OnClick();
    void UpdateTimer();
    void ResetScales();
    void StartIdle();
    static engine::Routine Countdown(engine::Weak<GiftMenuButton> self);

    engine::Button* _button = nullptr;
    engine::RectTransform* _gift = nullptr;
    std::array<engine::RectTransform*, 5> _blicks{};
    engine::Text* _timer = nullptr;
    engine::Object* _timerObject = nullptr;
    engine::RectTransform* _arrow = nullptr;

    std::size_t _indexArrowState = 0;
    engine::Sequence _animation;
    engine::RoutineHandle _timerCoroutine;
    bool _isTimerWorked = false;
    engine::Connection _click;
};

}  // namespace Client
