/*
 * Builds the window's template and runs it from fade-in to accept. BuildTemplate stores the
 * component's pointers, which Show, the link handler and Close then use. Taps are wired only
 * between the two fades, and the accept handlers run at the very end, once the window has stopped
 * blocking input.
 */
#include "monetisation/consent/GDPRWindow.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/CanvasScaler.h"
#include "engine/canvas/GraphicRaycaster.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/native/Application.h"
#include "engine/tween/CanvasShortcuts.h"
#include "engine/tween/Tweens.h"
#include "ui/templates/UiTemplate.h"
#include "ui/tools/RichTextLinker.h"

namespace lm {

void GDPRWindow::BuildTemplate(engine::Object& root) {
    UiTemplate t(root, std::string(kTemplateName));
    root.AddComponent<engine::RectTransform>();
    root.AddComponent<engine::CanvasScaler>();
    root.AddComponent<engine::Canvas>()->SetSortingOrder(kSortingOrder);
    root.AddComponent<engine::GraphicRaycaster>();
    auto* group = root.AddComponent<engine::CanvasGroup>();
    group->SetAlpha(0.0f);
    auto* w = root.AddComponent<GDPRWindow>();
    w->_canvasGroup = group;
    w->_siteUrl = engine::JsonGet<std::string>(t.Values(), "siteUrl", "");
    t.Image("Shade", "Backdrop").Panel("Panel", "PopupPanel").Label("Title", "Title", "gdpr_wnd_title");
    // The rules take taps for their links.
    t.Label("Rules", "Body", "gdpr_wnd_description").With<RichTextLinker>(&w->_rules);
    if (auto* rules = t.Last().GetComponent<engine::Text>()) {
        rules->SetRichText(true);
        rules->SetRaycastTarget(true);
    }
    t.Button("Accept", "GreenButton", "gdpr_wnd_btn").Bind(w->_accept).End();
    root.SetActive(false);
}

void GDPRWindow::Show() {
    engine::Sequence seq = engine::Tweens::NewSequence();
    seq.SetTarget(this);
    seq.Append(engine::tween::DOFade(_canvasGroup, 1.0f, kFadeTime));
    seq.AppendCallback([this] {
        if (_accept) _accept->onClick().Add([this] { OnAcceptClick(); });
        if (_rules) _linkConnection = _rules->OnLink.Connect([this](const std::string& id) { OpenLink(id); });
    });
}

void GDPRWindow::OpenLink(const std::string& linkId) {
    // Trailing slashes go, so that joining leaves exactly one: "site//" becomes "site/terms/", the
    // same as "site".
    std::string site = _siteUrl;
    while (!site.empty() && site.back() == '/') site.pop_back();
    if (linkId == "terms") {
        engine::native::Application().OpenUrl(site + "/terms/");
    } else if (linkId == "privacy") {
        engine::native::Application().OpenUrl(site + "/privacy/");
    }
}

void GDPRWindow::OnAcceptClick() {
    // The handlers are copied into the callback, so a subscriber added or removed during the fade
    // changes nothing for this accept.
    Close([handlers = _onAccept.Handlers()] {
        for (const auto& h : handlers) h();
    });
}

void GDPRWindow::Close(std::function<void()> endCallback) {
    // Unhooked before the fade starts, or a second tap during it would begin another close and
    // raise the accept twice. Clear drops every handler on the button, not just the one Show
    // added.
    if (_accept) _accept->onClick().Clear();
    _linkConnection.Disconnect();
    engine::Sequence seq = engine::Tweens::NewSequence();
    seq.SetTarget(this);
    seq.Append(engine::tween::DOFade(_canvasGroup, 0.0f, kFadeTime));
    seq.AppendCallback([this, endCallback = std::move(endCallback)] {
        // Gone from sight, it lets taps through to what lies below.
        if (_canvasGroup) {
            _canvasGroup->SetBlocksRaycasts(false);
            _canvasGroup->SetInteractable(false);
        }
        // Last in the sequence, so whatever the handlers open can take taps at once.
        if (endCallback) endCallback();
    });
}

// The window may go while its links are still wired, and that handler captures this.
void GDPRWindow::OnDestroy() { _linkConnection.Disconnect(); }

}  // namespace lm
