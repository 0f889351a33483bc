/*
 * Shows the policy text and holds the caller's action until the player accepts. The template binds
 * the widgets, Awake connects them, and Initialize hands over the action, which may be empty.
 */
#include "ui/settings/PrivacyPoliceWindow.h"

#include <utility>

#include "engine/canvas/graphics/Text.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/native/Application.h"
#include "game/AppData.h"
#include "ui/settings/SupportLinks.h"
#include "ui/templates/UiTemplate.h"
#include "ui/tools/RichTextLinker.h"

namespace lm {

void PrivacyPoliceWindow::BuildTemplate(engine::Object& root) {
    UiTemplate t(root, "Windows/PrivacyPoliceWindow");
    PrivacyPoliceWindow* w = t.Window<PrivacyPoliceWindow>();
    t.Panel("Panel", "PopupPanel").Label("Title", "Title", "privacy_wnd_title");
    // The rules take taps for their link.
    t.Label("Rules", "Body", "gdpr_wnd_description").With<RichTextLinker>(&w->_rules);
    // Has to follow the label directly, as Last() is the object made latest. Rich text makes the
    // link markup work, and the raycast target lets taps reach it.
    if (auto* rules = t.Last().GetComponent<engine::Text>()) {
        rules->SetRichText(true);
        rules->SetRaycastTarget(true);
    }
    t.Button("Accept", "GreenButton", "gdpr_wnd_btn").Bind(w->_accept);
    t.Button("Close", "CloseButton").Bind(w->_closeButton).End();
}

void PrivacyPoliceWindow::Awake() {
    BaseWindowAnimatedPosAlpha::Awake();
    if (_accept) _accept->onClick().Add([this] { OnAcceptClick(); });
    if (_rules) _linkConnection = _rules->OnLink.Connect([this](const std::string& id) { OnLink(id); });
}

void PrivacyPoliceWindow::OnDestroy() {
    // The handler captures this window, so it must be gone before the window is.
    _linkConnection.Disconnect();
    BaseWindowAnimatedPosAlpha::OnDestroy();
}

void PrivacyPoliceWindow::Initialize(std::function<void()> successAction) { _successAction = std::move(successAction); }

void PrivacyPoliceWindow::OnLink(const std::string& id) {
    if (id == "privacy") engine::native::Application().OpenUrl(SupportLinks::Load().privacyUrl);
}

void PrivacyPoliceWindow::OnAcceptClick() {
    Client::AppData::SetPrivacyPoliceAccepted(true);
    // The action moves out of the member into the close callback, so a second tap finds nothing
    // left to run.
    Close([action = std::exchange(_successAction, {})] {
        if (action) action();
    });
}

}  // namespace lm
