/*
 * Drives a currency counter's button, timers and animations. A click disables the button, pauses
 * the game and hands the installed opener a callback that undoes both, so every path through
 * OnClick has to reach that callback. The animations share the single _animation field, and
 * starting one kills the one still running. The counting animation ends at the wallet, which then
 * brings its visible balance up to date.
 */
#include "game/economy/CurrencyItemPanel.h"

#include <algorithm>

#include "engine/canvas/UIFactory.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/core/Log.h"
#include "engine/di/Scope.h"
#include "engine/tween/CanvasShortcuts.h"
#include "game/GameManager.h"
#include "game/economy/ShopContainer.h"
#include "runtime/extensions/TextFormat.h"
#include "ui/windows/IWindowsManager.h"

namespace UI {
namespace {

// A function-local static is built on first use, so an opener can be installed at any point of
// start-up. All panels share it.
CurrencyItemPanel::ShopOpener& Opener() {
    static CurrencyItemPanel::ShopOpener opener;
    return opener;
}

}  // namespace

void CurrencyItemPanel::SetShopOpener(ShopOpener opener) { Opener() = std::move(opener); }

void CurrencyItemPanel::Inject(const engine::di::Scope& scope) {
    _windowsManager = &scope.Resolve<lm::IWindowsManager>();
    _gameManager = &scope.Resolve<Client::Managers::GameManager>();
}

// Start reads the flag once to choose between a click handler and a disabled button, so call this
// before Start.
void CurrencyItemPanel::SetTemplateValues(std::string placement, bool isEnabledPlusObject) {
    _placement = std::move(placement);
    _isEnabledPlusObject = isEnabledPlusObject;
}

void CurrencyItemPanel::Start() {
    if (!_button) return;
    if (_isEnabledPlusObject) {
        _button->onClick().Add([this] { OnClick(); });
    } else {
        _button->SetInteractable(false);
    }
}

void CurrencyItemPanel::OnClick() {
    if (_button) _button->SetInteractable(false);
    if (_gameManager) _gameManager->SetPauseGameplay(true);
    // The shop may close after the panel is gone, so the callback holds a weak reference and
    // checks it before touching any member.
    engine::Weak<CurrencyItemPanel> self(this);
    auto onClosed = [self] {
        CurrencyItemPanel* panel = self.Get();
        if (!panel) return;
        if (panel->_gameManager) panel->_gameManager->SetPauseGameplay(false);
        if (panel->_button) panel->_button->SetInteractable(true);
    };
    // Without an opener or a window manager the callback runs directly below, so the game does not
    // stay paused behind a dead button.
    if (Opener() && _windowsManager) {
        Opener()(*_windowsManager, _placement, onClosed);
        return;
    }
    engine::Log::Warning("[CurrencyItemPanel] OnClick: no shop to open");
    onClosed();
}

void CurrencyItemPanel::SetActiveInput(bool state) {
    if (_button) _button->SetInteractable(state);
}

void CurrencyItemPanel::OnActivate() { UpdateView(CurrencyType()); }

// Empty on purpose for the base: OnActivate and the wallet's notices both arrive here, and a
// derived panel overrides it to refresh its view.
void CurrencyItemPanel::UpdateView(Client::CurrencyType /*type*/) {}

void CurrencyItemPanel::KillAnimation() { _animation.Kill(); }

engine::Sequence CurrencyItemPanel::IncreaseCounterAnimation(std::int32_t startCount, std::int32_t additionalCount) {
    KillAnimation();
    _animation = engine::Tweens::NewSequence();
    _animation.SetTarget(this);
    // A start of 5 with 3 more shows 6, 7 and 8. With a count of zero or less no step is added and
    // only the closing wallet callback runs.
    for (std::int32_t i = 1; i <= additionalCount; ++i) {
        // Widened to 64 bits so that a start near the 32-bit limit cannot overflow in the sum.
        const std::int64_t shown = std::int64_t{startCount} + i;
        _animation.AppendCallback([this, shown] {
            if (_text) _text->SetText(std::to_string(shown));
        });
        _animation.AppendInterval(0.01f);
    }
    const Client::CurrencyType type = CurrencyType();
    _animation.AppendCallback([type] {
        // The wallet is looked up when the callback runs, not when it is queued, because it may be
        // gone by then.
        if (Client::ShopContainer* wallet = Client::ShopContainer::Instance()) wallet->UpdateVisible(type);
    });
    return _animation;
}

engine::Sequence CurrencyItemPanel::NotEnoughAnimation() {
    KillAnimation();
    auto* rect = GetComponent<engine::RectTransform>();
    _animation = engine::Tweens::NewSequence();
    _animation.SetTarget(this);
    // The caller still gets a sequence, just one with no steps.
    if (!rect) return _animation;
    const float x = rect->anchoredPosition().x;
    const struct {
        float to, time;
    } steps[] = {{x - 15, 0.05f}, {x + 15, 0.1f}, {x - 5, 0.1f}, {x + 5, 0.1f}, {x, 0.05f}};
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        if (i > 0) _animation.AppendInterval(0.01f);
        _animation.Append(engine::tween::DOAnchorPosX(rect, steps[i].to, steps[i].time));
    }
    return _animation;
}

engine::Sequence CurrencyItemPanel::RestoreAnimation() {
    KillAnimation();
    auto* rect = GetComponent<engine::RectTransform>();
    _animation = engine::Tweens::NewSequence();
    _animation.SetTarget(this);
    if (!rect) return _animation;
    _animation.Append(engine::tween::DOScale(rect, RESTORE_ANIM_SCALE, 0.2f));
    _animation.AppendInterval(0.1f);
    _animation.Append(engine::tween::DOScale(rect, engine::Vec2{1, 1}, 0.2f));
    return _animation;
}

std::int32_t CurrencyItemPanel::FlightPart(std::int32_t addingCount, int index) {
    if (addingCount <= 0 || index < 0 || index >= kFlyingItems) return 0;
    // Rounded up so that four parts always cover the total: 10 gives 3, 3, 3, 1.
    const std::int64_t each = (std::int64_t{addingCount} + kFlyingItems - 1) / kFlyingItems;
    const std::int64_t left = std::int64_t{addingCount} - each * index;
    // Later parts can run out: for 5 each part is 2, and index 3 has 5 - 6 = -1 left, which the
    // clamp turns into 0. The parts are then 2, 2, 1, 0.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(left, 0, each));
}

void CurrencyItemPanel::UpdateRestoreTimer(lm::TimeSpan span) {
    if (!_restoreTimerText) return;
    // Whole hours come from the ticks, so a span of 26 hours counts 26 rather than starting again
    // after a day.
    const std::int64_t hours = span.Ticks / lm::TimeSpan::TicksPerHour;
    _restoreTimerText->SetText(span.TotalHours() >= 1.0
                                   ? lm::FormatText(TIMER_TEMPLATE_HOURS, hours, span.Minutes(), span.Seconds())
                                   : lm::FormatText(TIMER_TEMPLATE_MINUTES, span.Minutes(), span.Seconds()));
}

void CurrencyItemPanel::UpdateUnlimitedTimer(lm::TimeSpan span) {
    if (!_restoreTimerText) return;
    const std::int64_t hours = span.Ticks / lm::TimeSpan::TicksPerHour;
    _restoreTimerText->SetText(span.TotalHours() >= 1.0 ? lm::FormatText("{0:D2}h {1:D2}m", hours, span.Minutes())
                                                        : lm::FormatText("{0:D2}m {1:D2}s", span.Minutes(),
                                                                         span.Seconds()));
}

// Sets the button, the timer and the two flight anchors; _text and _plusGameObject are left as
// they were.
void CurrencyItemPanel::BuildParts(engine::Object& root, CurrencyItemPanel& panel) {
    auto* rect = root.GetOrAddComponent<engine::RectTransform>();
    panel._button = root.GetOrAddComponent<engine::Button>();
    engine::RectTransform* wrapper = engine::UIFactory::CreateObject("RestoreTimer", rect);
    // The root's size is read once here, so it must be set beforehand. A height of 100 puts the
    // timer at y = -80.
    wrapper->SetAnchoredPosition({0, -rect->sizeDelta().y * 0.5f - 30});
    wrapper->SetSizeDelta({rect->sizeDelta().x, 50});
    panel._restoreTimerText = wrapper->GetObject().AddComponent<engine::Text>();
    panel._restoreTimerText->SetAlignment(engine::TextAnchor::MiddleCenter);
    panel._restoreTimerText->SetRaycastTarget(false);
    panel._restoreTimerText->SetFontSize(34);
    // The timer text sits on this same object, so it stays hidden until the wrapper is activated.
    wrapper->GetObject().SetActive(false);
    panel._restoreTimerWrapper = &wrapper->GetObject();
    panel._moveFrom = engine::UIFactory::CreateObject("MoveFrom", rect);
    panel._moveTo = engine::UIFactory::CreateObject("MoveTo", rect);
}

// Queued callbacks hold a plain pointer to the panel, so the sequence must be stopped before the
// panel goes.
void CurrencyItemPanel::OnDestroy() { KillAnimation(); }

}  // namespace UI
