/*
 * Builds and drives a modal spinner window: the template wires the animation to its image, and the
 * show and hide hooks start and stop it after the base class has run.
 */
#include "ui/popups/LoadingWindow.h"

#include "engine/canvas/RectTransform.h"
#include "ui/popups/LoaderAnimation.h"
#include "ui/templates/UiTemplate.h"

namespace lm {

void LoadingWindow::BuildTemplate(engine::Object& root) {
    UiTemplate t(root, "Windows/LoadingWindow");
    LoadingWindow* w = t.Window<LoadingWindow>();
    engine::RectTransform* spinner = nullptr;
    t.Group("Loader").With<LoaderAnimation>(&w->_loaderAnimation)
        .Image("Spinner", "Spinner").Bind(spinner).Hidden()
        .End();
    w->_loaderAnimation->SetRectTransform(spinner);
}

void LoadingWindow::Initialize(std::function<void()> onShowed) { _onShowed = std::move(onShowed); }

void LoadingWindow::OnShowed() {
    BaseWindowAnimatedAlpha::OnShowed();
    if (_loaderAnimation) _loaderAnimation->Play();
    // The callback is kept after it runs, so a further showing calls it again until Initialize
    // replaces it.
    if (_onShowed) _onShowed();
}

void LoadingWindow::OnHided() {
    BaseWindowAnimatedAlpha::OnHided();
    if (_loaderAnimation) _loaderAnimation->Stop();
}

}  // namespace lm
