/*
 * Holds the state shared by windows: canvas and raycaster decide whether the window is drawn and
 * touchable, and the content group's raycast blocking decides whether its content takes taps. An
 * animated showing goes through OnStartShow and then OnShowed, a hiding through OnStartHide and
 * then OnHided, while ShowFast and HideFast do both halves at once. Closing is handed to the
 * windows manager stored by InitializeWindow, and the base Show and Hide supply empty sequences.
 */
#include "ui/windows/BaseWindow.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/GraphicRaycaster.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/tween/Tweens.h"
#include "ui/windows/IWindowsManager.h"

namespace lm {

bool BaseWindow::IsShowing() const { return _canvas && _canvas->enabled(); }

int BaseWindow::SortingOrder() const { return _canvas ? _canvas->sortingOrder() : 0; }

void BaseWindow::SetSortingOrder(int order) {
    if (!_canvas) return;
    // The order is set together with the override, so the window sorts by its own number.
    _canvas->SetOverrideSorting(true);
    _canvas->SetSortingOrder(order);
}

void BaseWindow::ResetDefaultValuesOnWindow() {
    IsShadowWaitNewWindow = false;
    _isShadowShow = IsNeedShadow;
}

void BaseWindow::InitializeWindow(IWindowsManager* manager) {
    if (!_canvas) _canvas = GetComponent<engine::Canvas>();
    if (!_canvasRaycaster) _canvasRaycaster = GetComponent<engine::GraphicRaycaster>();
    _windowsManager = manager;
    // Every call adds another listener, so initialize a window once or a single tap will close it
    // repeatedly.
    if (_closeButton) _closeButton->onClick().Add([this] { OnCloseButtonClicked(); });
}

void BaseWindow::OnCloseButtonClicked() { Close(); }

engine::Sequence BaseWindow::Close() { return CloseNative(); }

engine::Sequence BaseWindow::Close(std::function<void()> closeCallback) {
    engine::Sequence hide = CloseNative();
    if (closeCallback) hide.OnComplete(std::move(closeCallback));
    return hide;
}

engine::Sequence BaseWindow::CloseNative() {
    // Taps on the content stop right away, before the manager's hide sequence plays, so a second
    // tap cannot start another close.
    if (_contentCanvasGroup) _contentCanvasGroup->SetBlocksRaycasts(false);
    // Without a manager the caller still gets a sequence it can chain on, but the window is not
    // hidden here.
    return _windowsManager ? _windowsManager->Close(this) : engine::Tweens::NewSequence();
}

void BaseWindow::HideFast() {
    if (_canvas) _canvas->SetEnabled(false);
    if (_canvasRaycaster) _canvasRaycaster->SetEnabled(false);
    if (_contentCanvasGroup) _contentCanvasGroup->SetBlocksRaycasts(false);
}

void BaseWindow::ShowFast() {
    if (_canvas) _canvas->SetEnabled(true);
    if (_canvasRaycaster) _canvasRaycaster->SetEnabled(true);
    if (_contentCanvasGroup) _contentCanvasGroup->SetBlocksRaycasts(true);
}

engine::Sequence BaseWindow::Hide() { return engine::Tweens::NewSequence(); }

engine::Sequence BaseWindow::Show() { return engine::Tweens::NewSequence(); }

void BaseWindow::OnHided() {
    if (_canvas) _canvas->SetEnabled(false);
    if (_canvasRaycaster) _canvasRaycaster->SetEnabled(false);
}

void BaseWindow::OnShowed() {
    // Comes only at the end of showing: after an earlier hide the content stays untappable while
    // the window animates in.
    if (_contentCanvasGroup) _contentCanvasGroup->SetBlocksRaycasts(true);
}

void BaseWindow::OnStartHide() {
    if (_contentCanvasGroup) _contentCanvasGroup->SetBlocksRaycasts(false);
}

void BaseWindow::OnStartShow() {
    if (_canvas) _canvas->SetEnabled(true);
    if (_canvasRaycaster) _canvasRaycaster->SetEnabled(true);
}

void BaseWindow::CallShowedCallback() {
    if (!OnShowedCallback.Empty()) OnShowedCallback.Invoke();
}

void BaseWindow::CallHidedCallback() {
    if (!OnHidedCallback.Empty()) OnHidedCallback.Invoke();
}

void BaseWindow::ShowOrHideShadow(std::optional<bool> overrideShadowShow) {
    // Without an override the last state flips: after a reset with IsNeedShadow true, the first
    // call gives false and the next true.
    _isShadowShow = overrideShadowShow ? *overrideShadowShow : !_isShadowShow;
    if (_windowsManager) _windowsManager->ShowOrHideShadowWhileOpenWindow(this, _isShadowShow);
}

void BaseWindow::ReadTemplateValues(const engine::Json& values) {
    // Each field's current value is the fallback, so members absent from the asset keep what the
    // window already had.
    BackButtonEnabled = engine::JsonGet(values, "BackButtonEnabled", BackButtonEnabled);
    IsNeedShadow = engine::JsonGet(values, "IsNeedShadow", IsNeedShadow);
    IsShadowWaitNewWindow = engine::JsonGet(values, "IsShadowWaitNewWindow", IsShadowWaitNewWindow);
    IsShowBanner = engine::JsonGet(values, "IsShowBanner", IsShowBanner);
    IsDestroyAfterClose = engine::JsonGet(values, "IsDestroyAfterClose", IsDestroyAfterClose);
    UseActivity = engine::JsonGet(values, "UseActivity", UseActivity);
}

void BaseWindow::CompleteTransition() {
    if (!_transition.IsActive()) return;
    // The handle is moved out and cleared before completing, so whatever runs during Complete
    // finds no active transition here and may store a new one without it being overwritten.
    engine::Sequence running = std::move(_transition);
    _transition = {};
    running.Complete(true);
}

}  // namespace lm
