/*
 * Rating prompt whose button records the answer, opens the store address read from the template
 * and closes the window. The caller's action hangs on the hide hook, so it does not depend on
 * which button was used.
 */
#include "ui/popups/RateUsWindow.h"

#include "engine/canvas/widgets/Button.h"
#include "engine/native/Application.h"
#include "game/AppData.h"
#include "ui/templates/UiTemplate.h"

namespace lm {

void RateUsWindow::BuildTemplate(engine::Object& root) {
    UiTemplate t(root, "Windows/RateUsWindow");
    RateUsWindow* w = t.Window<RateUsWindow>();
    t.Panel("Panel", "PopupPanel")
        .Label("Title", "Title", "rate_us_title")
        .Label("Description", "Body", "rate_us_description")
        .Button("Rate", "GreenButton", "rate_us_btn_1").Bind(w->_rateButton)
        .Button("Close", "CloseButton").Bind(w->_closeButton)
        .End();
}

void RateUsWindow::ReadTemplateValues(const engine::Json& values) {
    BaseWindowAnimatedPosAlpha::ReadTemplateValues(values);
    // The current value is the fallback, so a template without this key leaves the address as it
    // was.
    _storeUrl = engine::JsonGet<std::string>(values, "storeUrl", _storeUrl);
}

void RateUsWindow::Start() {
    if (_rateButton) _rateButton->onClick().Add([this] { OnRateClick(); });
}

void RateUsWindow::Initialize(std::function<void()> onClose) { _onClose = std::move(onClose); }

void RateUsWindow::OnRateClick() {
    // Recorded on the tap, before the store opens; whether a rating is really given is not known
    // here.
    Client::AppData::SetRateUsSubmitted(true);
    engine::native::Application().OpenUrl(_storeUrl);
    CloseNative();
}

void RateUsWindow::OnHided() {
    BaseWindowAnimatedPosAlpha::OnHided();
    if (_onClose) _onClose();
}

}  // namespace lm
