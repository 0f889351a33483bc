/*
 * Builds a column of settings rows and gives each its action: two open web pages, one shows the
 * consent form and one moves on to the erase window. The remove and close actions hand over
 * through CloseThenOpen, which does nothing without a windows manager, so the window then stays
 * open.
 */
#include "ui/settings/AboutWindow.h"

#include "engine/canvas/widgets/Button.h"
#include "engine/native/Application.h"
#include "monetisation/consent/KolbrinLegal.h"
#include "ui/settings/CloseThenOpen.h"
#include "ui/settings/EraseDataWindow.h"
#include "ui/settings/SettingsButton.h"
#include "ui/settings/SettingsWindow.h"
#include "ui/settings/SupportLinks.h"
#include "ui/templates/UiTemplate.h"
#include "ui/windows/IWindowsManager.h"

namespace lm {
namespace {
SettingsButton* Row(UiTemplate& t, const char* name, const char* key) {
    t.Button(name, "SettingsRow", key);
    // Last refers to the button just added, so this must follow before t takes another element.
    return SettingsButton::AddTo(t.Last(), "Panels/Card");
}
}  // namespace

void AboutWindow::BuildTemplate(engine::Object& root) {
    UiTemplate t(root, "Windows/AboutWindow");
    AboutWindow* w = t.Window<AboutWindow>();
    t.Panel("Panel", "PopupPanel").Label("Title", "Title", "settings_wnd_about_btn");
    w->_removeDataButton = Row(t, "RemoveData", "settings_wnd_remove_data_btn");
    w->_privacyButton = Row(t, "Privacy", "settings_wnd_privacy_btn");
    w->_termsButton = Row(t, "Terms", "settings_wnd_terms_btn");
    w->_consentButton = Row(t, "Consent", "settings_wnd_consent_btn");
    t.Button("Close", "CloseButton").Bind(w->_closeButton).End();
}

void AboutWindow::Awake() {
    BaseWindowAnimatedPosAlpha::Awake();
    if (_removeDataButton) _removeDataButton->AddListener([this] { OnRemoveDataClick(); });
    // The links are loaded at the tap, not when the window wakes.
    if (_privacyButton)
        _privacyButton->AddListener([] { engine::native::Application().OpenUrl(SupportLinks::Load().privacyUrl); });
    if (_termsButton)
        _termsButton->AddListener([] { engine::native::Application().OpenUrl(SupportLinks::Load().termsUrl); });
    if (_consentButton) _consentButton->AddListener([] { KolbrinLegal::ShowConsentFromSettings(nullptr); });
}

void AboutWindow::OnStartShow() {
    // Checked at each showing, before the base class starts it, so the row is already present or
    // absent when the window appears.
    if (_consentButton) _consentButton->GetObject().SetActive(KolbrinLegal::IsConsentRegion());
    BaseWindowAnimatedPosAlpha::OnStartShow();
}

void AboutWindow::OnRemoveDataClick() { CloseThenOpen<EraseDataWindow>(*this, _windowsManager, true); }

void AboutWindow::OnCloseButtonClicked() {
    // Unlike the step to the erase window, this one does not hold the dimming; Reopen runs on the
    // settings window once it has opened.
    CloseThenOpen<SettingsWindow>(*this, _windowsManager, false, &SettingsWindow::Reopen);
}

}  // namespace lm
