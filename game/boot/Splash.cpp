/*
 * Builds the splash and runs its fades. BuildTemplate wires the parts into the component, Start
 * plays the spinner, and each fade is handed back to the caller as a tween. HideSplash also keeps
 * its sequence in _hide, so that a later call or the component's destruction can kill it.
 */
#include "game/boot/Splash.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/canvas/UIFactory.h"
#include "engine/tween/CanvasShortcuts.h"
#include "engine/tween/Tweens.h"
#include "ui/popups/LoaderAnimation.h"
#include "ui/templates/UiTemplate.h"

namespace Client {

void Splash::BuildTemplate(engine::Object& root) {
    engine::Canvas* canvas = engine::UIFactory::CreateRootCanvas("Canvas", kSortingOrder, &root);
    auto* splash = root.AddComponent<Splash>();
    splash->_mainCanvasGroup = canvas->GetObject().AddComponent<engine::CanvasGroup>();
    lm::UiTemplate t(canvas->GetObject(), kTemplateName);
    t.Image("Cover", "Cover");
    t.Group("Logo").With<engine::CanvasGroup>(&splash->_iconCanvasGroup);
    engine::Text* title = nullptr;
    t.Label("Title", "Title", {}).Bind(title);
    t.End();
    engine::RectTransform* spinner = nullptr;
    t.Group("Loader").With<lm::LoaderAnimation>(&splash->_loaderAnimation)
        .Image("Spinner", "Spinner").Bind(spinner).Hidden()
        .End();
    splash->_loaderAnimation->SetRectTransform(spinner);
    title->SetText("Lettermaze");
    // The logo starts transparent, which gives ShowLogo something to fade in.
    splash->_iconCanvasGroup->SetAlpha(0.0f);
}

void Splash::Start() {
    if (_loaderAnimation) _loaderAnimation->Play();
}

// The sequence's callback captures a raw this, so it must not outlive the component.
void Splash::OnDestroy() { _hide.Kill(); }

engine::Tween Splash::ShowLogo() {
    if (!_iconCanvasGroup) return engine::Tweens::NewSequence();
    return engine::tween::DOFade(_iconCanvasGroup, 1.0f, kLogoFadeTime);
}

engine::Sequence Splash::HideSplash() {
    if (_loaderAnimation) _loaderAnimation->Stop();
    // A repeated call drops the hide in progress, so two of them do not drive the same alphas.
    _hide.Kill();
    _hide = engine::Tweens::NewSequence();
    _hide.SetTarget(this);
    // Appended steps run in turn: 0.3 s, then 0.2 s, so the flag is set after about 0.5 s. A
    // missing group only drops its own step.
    if (_iconCanvasGroup) _hide.Append(engine::tween::DOFade(_iconCanvasGroup, 0.0f, kLogoFadeTime));
    if (_mainCanvasGroup) _hide.Append(engine::tween::DOFade(_mainCanvasGroup, 0.0f, kSplashFadeTime));
    _hide.AppendCallback([this] { _isHidden = true; });
    return _hide;
}

}  // namespace Client
