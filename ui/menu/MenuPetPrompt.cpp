/*
 * Fades a text in through its canvas group; preparing, showing and destroying share one sequence
 * handle, and each kills the previous fade first.
 */
#include "ui/menu/MenuPetPrompt.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/tween/CanvasShortcuts.h"
#include "engine/tween/Tweens.h"

namespace UI {

void MenuPetPrompt::PreInitialize(const std::string& text) {
    _show.Kill();
    if (_title) _title->SetText(text);
    if (_canvasGroup) _canvasGroup->SetAlpha(0.0f);
}

engine::Sequence MenuPetPrompt::Show(float delay) {
    _show.Kill();
    _show = engine::Tweens::NewSequence();
    _show.SetTarget(this);
    _show.AppendInterval(delay);
    // Without a canvas group the returned sequence holds just the delay.
    if (_canvasGroup) _show.Append(engine::tween::DOFade(_canvasGroup, 1.0f, kFadeTime));
    return _show;
}

void MenuPetPrompt::OnDestroy() { _show.Kill(); }

}  // namespace UI
