#pragma once
// The start-up GDPR window: a title, the rules text with its "terms" and
// "privacy" links, and the accept button, on a canvas of its own above the
// splash. The template ("GDPRWindow") starts inactive at alpha 0; the boot
// activates it and calls Show(). Texts come by localisation key
// ("gdpr_wnd_title", "gdpr_wnd_description", "gdpr_wnd_btn"); the links open
// the terms (<site>/terms/) and privacy (<site>/privacy/) pages of the site
// address in the setting "siteUrl" of the asset "GDPRWindow".
//
//   GDPRWindow/Panel/Title, GDPRWindow/Panel/Rules, GDPRWindow/Panel/Accept
//
// Show fades in over 0.5 s and then listens to the button and the links. An
// accept tap stops both, fades out over 0.5 s and raises OnGdprWindowAccept
// to the subscribers of the moment of the tap; the window then stays active at
// alpha 0 and no longer takes taps.

#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "monetisation/consent/IGdprPlatformView.h"

namespace engine {
class Button;
class CanvasGroup;
}  // namespace engine

namespace lm {

class RichTextLinker;

class GDPRWindow : public engine::Component, public IGdprPlatformView {
public:
    static constexpr std::string_view kTemplateName = "GDPRWindow";
    static constexpr int kSortingOrder = 20000;
    static constexpr float kFadeTime = 0.5f;

    static void BuildTemplate(engine::Object& root);

    engine::Event<>& OnGdprWindowAccept() override { return _onAccept; }
    void Show() override;
    // "terms" and "privacy" open their pages; other ids do nothing.
    void OpenLink(const std::string& linkId);

    const std::string& SiteUrl() const { return _siteUrl; }

    void OnDestroy() override;

private:
    void OnAcceptClick();
    void Close(std::function<void()> endCallback);

    engine::Button* _accept = nullptr;
    RichTextLinker* _rules = nullptr;
    engine::CanvasGroup* _canvasGroup = nullptr;
    std::string _siteUrl;
    engine::Event<> _onAccept;
    engine::Connection _linkConnection;
};

}  // namespace lm
