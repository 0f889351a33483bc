/*
 * Offers a retry or a dismissal through two closing paths. Initialize loads the caller's actions
 * into events, and each path reports to analytics, closes the window and fires its own event from
 * the close callback.
 */
#include "ui/popups/OopsWindow.h"

#include "engine/canvas/widgets/Button.h"
#include "services/analytics/AnalyticsManager.h"
#include "ui/templates/UiTemplate.h"

namespace lm {

void OopsWindow::BuildTemplate(engine::Object& root) {
    UiTemplate t(root, "Windows/OopsWindow");
    OopsWindow* w = t.Window<OopsWindow>();
    t.Panel("Panel", "PopupPanel")
        .Label("Title", "Title", "oops_window_title")
        .Label("Description", "Body", "oops_window_description")
        .Button("TryAgain", "GreenButton", "oops_window_btn").Bind(w->_tryAgainButton)
        .Button("Close", "CloseButton").Bind(w->_closeButton)
        .End();
}

void OopsWindow::Start() {
    if (_tryAgainButton) _tryAgainButton->onClick().Add([this] { OnClickContinue(); });
}

void OopsWindow::Initialize(std::function<void()> onContinue, std::function<void()> onClose) {
    // Cleared first so that actions from an earlier opening of the same window do not run again.
    _onContinue.Clear();
    _onClose.Clear();
    if (onContinue) _onContinue.Add(std::move(onContinue));
    if (onClose) _onClose.Add(std::move(onClose));
    AnalyticsManager::NoConnectionShow();
}

void OopsWindow::OnClickContinue() {
    AnalyticsManager::NoConnectionAction("try_again");
    engine::Weak<OopsWindow> self(this);
    // This is the callback overload, not the override below, so a retry neither reports "close"
    // nor fires _onClose. The weak reference covers a window destroyed before the callback runs.
    Close([self] {
        if (OopsWindow* w = self.Get()) w->_onContinue.Invoke();
    });
}

engine::Sequence OopsWindow::Close() {
    AnalyticsManager::NoConnectionAction("close");
    engine::Weak<OopsWindow> self(this);
    return Close([self] {
        if (OopsWindow* w = self.Get()) {
            w->_onClose.Invoke();
            // Comes after Invoke because it empties the very event being fired.
            w->Dispose();
        }
    });
}

void OopsWindow::Dispose() {
    _onContinue.Clear();
    _onClose.Clear();
}

}  // namespace lm
