/*
 * Hosts the web view component in a window and ties their lifetimes together. A close or error in
 * the page calls back into Close, and the start of hiding shuts the page down. The opener's
 * callback waits until hiding ends or the window is destroyed.
 */
#include "ui/moregames/MoreGamesWebViewWindow.h"

#include <utility>

#include "engine/canvas/RectTransform.h"
#include "engine/core/Weak.h"
#include "ui/moregames/MoreGamesWebView.h"
#include "ui/popups/LoaderAnimation.h"
#include "ui/templates/UiTemplate.h"

namespace lm {

void MoreGamesWebViewWindow::BuildTemplate(engine::Object& root) {
    UiTemplate t(root, "Windows/MoreGamesWebViewWindow");
    MoreGamesWebViewWindow* w = t.Window<MoreGamesWebViewWindow>();
    t.Group("WebView");
    // Taken before the spinner is added, because Last then refers to the spinner.
    engine::Object& view = t.Last();
    t.Image("Spinner", "Spinner").With<LoaderAnimation>();
    auto* spinner = t.Last().GetComponent<LoaderAnimation>();
    spinner->SetRectTransform(t.Last().GetComponent<engine::RectTransform>());
    t.End();
    w->_moreGameWebView = view.AddComponent<MoreGamesWebView>();
    w->_moreGameWebView->_loaderAnimation = spinner;
}

void MoreGamesWebViewWindow::Initialize(std::function<void()> closeCallback) {
    _closeCallback = std::move(closeCallback);
    if (!_moreGameWebView) return;
    _moreGameWebView->GetObject().SetActive(true);
    // The page's callback may outlive the window, so it holds a weak handle.
    engine::Weak<MoreGamesWebViewWindow> self(this);
    _moreGameWebView->Init([self] {
        if (auto* w = self.Get()) w->Close();
    });
}

void MoreGamesWebViewWindow::OnStartHide() {
    if (_moreGameWebView) _moreGameWebView->CloseWebView();
    BaseWindow::OnStartHide();
}

void MoreGamesWebViewWindow::OnHided() {
    BaseWindow::OnHided();
    RunCloseCallback();
}

void MoreGamesWebViewWindow::OnDestroy() {
    RunCloseCallback();
    BaseWindow::OnDestroy();
}

void MoreGamesWebViewWindow::RunCloseCallback() {
    // Emptying the member first means OnDestroy after OnHided does not run the action twice.
    if (auto callback = std::exchange(_closeCallback, {})) callback();
}

}  // namespace lm
