/*
 * Switches the gift button between two looks: an endless idle animation while a gift can be taken,
 * and a countdown while one cannot. UpdateView picks the look; between its calls the countdown
 * only refreshes the text and arrow, and hides the timer at the end. _isTimerWorked links the two:
 * UpdateView sets it, UpdateTimer clears it when the time is up, and the Countdown routine stops
 * once it is false.
 */
#include "game/bonus/GiftMenuButton.h"

#include "engine/canvas/RectTransform.h"
#include "engine/canvas/UIFactory.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/tween/CanvasShortcuts.h"
#include "engine/tween/Tweens.h"
#include "game/AppData.h"
#include "game/RemoteKey.h"
#include "game/TemplateValues.h"
#include "game/economy/RewardsAfterShopLogic.h"
#include "runtime/extensions/TextFormat.h"
#include "runtime/prefs/PlayerPrefsExtensions.h"
#include "services/diagnostics/DDebug.h"
#include "services/remoteconfig/RemoteConfigManager.h"

namespace Client {
namespace {
using Remote = lm::RemoteConfigManager<lm::RemoteKey>;
using Scripts::RewardsAfterShopLogic;

// An empty sprite leaves a bare rectangle, as the timer holder and its text need. Images take no
// raycasts, so a decoration does not catch a tap meant for the button.
engine::RectTransform* Child(engine::RectTransform* parent, const char* name, engine::Vec2 pos, engine::Vec2 size,
                             const std::string& sprite) {
    engine::RectTransform* rect = engine::UIFactory::CreateObject(name, parent);
    rect->SetAnchoredPosition(pos);
    rect->SetSizeDelta(size);
    if (!sprite.empty()) {
        auto* image = rect->GetObject().AddComponent<engine::Image>();
        image->SetSprite(sprite);
        image->SetRaycastTarget(false);
    }
    return rect;
}

// Shrinks to nothing and back twice: four steps of 0.5 s, 2 s in all, ending at full scale.
engine::Sequence Pulse(engine::RectTransform* rect) {
    engine::Sequence s = engine::Tweens::NewSequence();
    for (float to : {0.0f, 1.0f, 0.0f, 1.0f}) s.Append(engine::tween::DOScale(rect, to, 0.5f));
    return s;
}

}  // namespace

void GiftMenuButton::BuildTemplate(engine::Object& root) {
    const TemplateValues values(kTemplateName);
    auto* rect = root.GetOrAddComponent<engine::RectTransform>();
    rect->SetSizeDelta(values.GetVec2("size", {200, 200}));
    auto* back = root.AddComponent<engine::Image>();
    back->SetSprite(values.GetString("sprite", "Shapes/Circle"));
    back->SetColor(values.GetColor("color", engine::Color{0.91f, 0.51f, 0.16f, 1}));
    auto* button = root.AddComponent<GiftMenuButton>();
    button->_button = root.AddComponent<engine::Button>();
    button->_gift = Child(rect, "Gift", {0, 0}, values.GetVec2("giftSize", {150, 150}),
                          values.GetString("giftSprite", "Icons/Gift"));
    const float r = values.GetFloat("blickRadius", 90);
    // The order matters, as StartIdle picks these by index: 0 and 2 are opposite corners, 1 and 3
    // the other two, and 4 sits on the middle line, 108 units out when r is 90.
    const engine::Vec2 at[5] = {{-r, r}, {r, r}, {r, -r}, {-r, -r}, {0, r * 1.2f}};
    for (std::size_t i = 0; i < 5; ++i) {
        const std::string name = "Blick_" + std::to_string(i + 1);
        button->_blicks[i] =
            Child(rect, name.c_str(), at[i], {40, 40}, values.GetString("blickSprite", "Icons/Star"));
    }
    // Half the height plus 40: with the default height of 200 the offset is -140, and it follows a
    // changed size.
    engine::RectTransform* timer = Child(rect, "Timer", {0, -rect->sizeDelta().y * 0.5f - 40}, {260, 60}, "");
    button->_timerObject = &timer->GetObject();
    button->_arrow = Child(timer, "Arrow", {-110, 0}, {50, 50}, values.GetString("arrowSprite", "Icons/Back"));
    engine::RectTransform* text = Child(timer, "Text", {20, 0}, {210, 60}, "");
    button->_timer = text->GetObject().AddComponent<engine::Text>();
    button->_timer->SetFont(values.GetString("font", "Heavy SDF"));
    button->_timer->SetFontSize(values.GetFloat("fontSize", 38));
    button->_timer->SetColor(values.GetColor("textColor", engine::Color::White()));
    button->_timer->SetAlignment(engine::TextAnchor::MiddleCenter);
    button->_timer->SetWrapping(false);
    button->_timer->SetRaycastTarget(false);
    // Hidden until UpdateView finds that there is a wait to show.
    timer->GetObject().SetActive(false);
}

// MinValue means that no opening has been stored yet.
lm::DateTime GiftMenuButton::LastOpenedShopWindowTime() {
    return lm::PlayerPrefsExtensions::GetDate(PrefsKeyLastShopWindowOpen, lm::DateTime::MinValue());
}

void GiftMenuButton::UpdateLastOpenedShopWindowTime() {
    lm::PlayerPrefsExtensions::SetDate(PrefsKeyLastShopWindowOpen, lm::DateTime::Today());
}

// With gifts left and the last one at 14:30, the target is 15:30, so at 15:10 this gives 20
// minutes. With none left the target is the coming midnight. The result is negative once the
// target has passed, which UpdateTimer treats as time up.
lm::TimeSpan GiftMenuButton::TimeToNextGift() {
    const std::int32_t count = RewardsAfterShopLogic::CountRewardsForToday();
    const lm::DateTime last = RewardsAfterShopLogic::LastWatchedTime();
    const lm::DateTime target = count > 0 ? last.AddHours(1) : last.Date().AddDays(1);
    return target - lm::DateTime::Now();
}

std::string GiftMenuButton::TimeText(lm::TimeSpan span) {
    // The hours come from the whole tick count, so 25 h 10 min gives 25 and 10, not 1 and 10.
    // Exactly one hour gives 1 and 0.
    if (span.TotalHours() >= 1.0)
        return lm::FormatText(AppData::GetHoursFormat(), span.Ticks / lm::TimeSpan::TicksPerHour, span.Minutes());
    return lm::FormatText(AppData::GetMinutesFormat(), span.Minutes(), span.Seconds());
}

void GiftMenuButton::Awake() {
    if (_button) _click = _button->onClick().Connect([this] { OnClick(); });
}

void GiftMenuButton::OnClick() {
    DDEBUG_LOG("GiftMenuButton : OnClick");
    OnClickEvent.Invoke();
}

// Can be called repeatedly: each call stops the old routine and kills the old animation before
// starting anew. UpdateTimer goes first, so the text and arrow are current before the timer is
// shown.
void GiftMenuButton::UpdateView() {
    GetObject().SetActive(Remote::GetBool(lm::RemoteKey::bonus_gift_enabled));
    _indexArrowState = 0;
    UpdateTimer();
    auto* host = GetObject().GetOrAddComponent<engine::RoutineHost>();
    if (RewardsAfterShopLogic::IsCanShowReward()) {
        host->StopRoutine(_timerCoroutine);
        _timerCoroutine = {};
        if (_timerObject) _timerObject->SetActive(false);
        _isTimerWorked = false;
        ResetScales();
        _animation.Kill(true);
        StartIdle();
    } else {
        _isTimerWorked = true;
        // A second routine left running would refresh the timer twice a second and turn the arrow
        // at double speed.
        host->StopRoutine(_timerCoroutine);
        _timerCoroutine = host->StartRoutine(Countdown(engine::Weak<GiftMenuButton>(this)));
        if (_timerObject) _timerObject->SetActive(true);
        _animation.Kill(true);
        _animation = {};
        // Comes after the kill, so a gift caught in mid-turn stands upright at scale 1 during the
        // countdown.
        ResetScales();
    }
}

void GiftMenuButton::UpdateTimer() {
    const lm::TimeSpan left = TimeToNextGift();
    if (_timer) _timer->SetText(TimeText(left));
    if (_arrow) {
        if (left.TotalHours() < 1.0) {
            _arrow->SetRotationZ(kArrowsAngles[0]);
        } else {
            // Takes the next angle on each call and wraps after the fourth: -90, -180, 90, 0, then
            // -90 again, a quarter turn the same way each time.
            _arrow->SetRotationZ(kArrowsAngles[_indexArrowState]);
            _indexArrowState = (_indexArrowState + 1) % kArrowsAngles.size();
        }
    }
    // The last second, or a target already passed, counts as over. Clearing the flag ends
    // Countdown at its next check.
    if (left.TotalSeconds() < 1.0) {
        _isTimerWorked = false;
        if (_timerObject) _timerObject->SetActive(false);
    }
}

engine::Routine GiftMenuButton::Countdown(engine::Weak<GiftMenuButton> self) {
    for (;;) {
        GiftMenuButton* button = self.Get();
        if (!button || !button->_isTimerWorked) co_return;
        engine::WaitForSeconds second{1.0f};
        co_await second;
        // Looked up again because the button may have been destroyed during the wait.
        button = self.Get();
        if (!button || !button->_isTimerWorked) co_return;
        button->UpdateTimer();
    }
}

void GiftMenuButton::ResetScales() {
    for (engine::RectTransform* blick : _blicks)
        if (blick) blick->SetLocalScale({1, 1});
    if (_gift) {
        _gift->SetLocalScale({1, 1});
        _gift->SetRotationZ(0);
    }
}

void GiftMenuButton::StartIdle() {
    _animation = engine::Tweens::NewSequence();
    _animation.SetTarget(this);
    if (_gift) {
        _animation.AppendInterval(4.0f);
        _animation.Append(engine::tween::DOScale(_gift, 1.1f, 0.4f));
        _animation.Append(engine::tween::DOLocalRotate(_gift, 8.0f, 0.1f));
        _animation.Append(engine::tween::DOLocalRotate(_gift, -8.0f, 0.2f));
        _animation.Append(engine::tween::DOLocalRotate(_gift, 8.0f, 0.2f));
        _animation.Append(engine::tween::DOLocalRotate(_gift, 0.0f, 0.1f));
        _animation.Append(engine::tween::DOScale(_gift, 1.0f, 0.4f));
    }
    // The pulses start when the gift's own moves end: 4 s of rest, 0.4 s growing, 0.6 s turning
    // (0.1 + 0.2 + 0.2 + 0.1) and 0.4 s shrinking, 5.4 s in all. A duration changed above must be
    // changed here too. The last pulse starts at 6.0 s and runs 2 s, so a loop takes 8 s.
    constexpr float kPulsesAt = 4.0f + 0.4f + 0.6f + 0.4f;
    const struct {
        std::size_t blick;
        float after;
    } pulses[] = {{0, 0.0f}, {2, 0.2f}, {1, 0.4f}, {3, 0.4f}, {4, 0.6f}};
    for (const auto& p : pulses)
        if (_blicks[p.blick]) _animation.Insert(kPulsesAt + p.after, Pulse(_blicks[p.blick]));
    _animation.SetLoops(engine::kEndless);
}

// The idle sequence has no end of its own and moves the button's children, so it is killed with
// the button.
void GiftMenuButton::OnDestroy() { _animation.Kill(); }

}  // namespace Client
