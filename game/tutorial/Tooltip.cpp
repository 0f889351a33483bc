/*
 * Shows a message bubble through one tween sequence that Show and Hide take over from each other.
 * Whichever is called last kills the running sequence, so an old timer cannot close a newer
 * message.
 */
#include "game/tutorial/Tooltip.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/tween/CanvasShortcuts.h"
#include "engine/tween/Tweens.h"

namespace Client {

void Tooltip::SetParts(engine::CanvasGroup* canvasGroup, engine::Text* message, float maxAlpha) {
    _canvasGroup = canvasGroup;
    _messageTMP = message;
    _maxAlpha = maxAlpha;
}

void Tooltip::Show(const std::string& text, float delay) {
    _screenClick.Listen([this] { Hide(); });
    if (_messageTMP) _messageTMP->SetText(text);
    _sequence.Kill();
    GetObject().SetActive(true);
    // Without a canvas group there is nothing to fade and no timer, so the bubble stays until a
    // tap calls Hide.
    if (!_canvasGroup) return;
    _canvasGroup->SetAlpha(0.0f);
    engine::Object* self = &GetObject();
    _sequence = engine::Tweens::NewSequence();
    // With a delay of 2 s the bubble is gone after 0.15 + 2 + 0.15 = 2.3 s.
    _sequence.Append(engine::tween::DOFade(_canvasGroup, _maxAlpha, kFadeTime))
        .AppendInterval(delay)
        .Append(engine::tween::DOFade(_canvasGroup, 0.0f, kFadeTime))
        .AppendCallback([self] { self->SetActive(false); });
}

void Tooltip::Hide() {
    _sequence.Kill();
    if (_canvasGroup) {
        engine::Object* self = &GetObject();
        _sequence = engine::Tweens::NewSequence();
        // Fades from whatever alpha the bubble has now, so a tap during the fade-in does not make
        // it jump.
        _sequence.Append(engine::tween::DOFade(_canvasGroup, 0.0f, kHideTime)).AppendCallback([self] {
            self->SetActive(false);
        });
    } else {
        GetObject().SetActive(false);
    }
    _screenClick.Stop();
}

void Tooltip::OnDestroy() {
    _sequence.Kill();
    _screenClick.Drop();
}

}  // namespace Client
