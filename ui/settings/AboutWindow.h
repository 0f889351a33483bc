#pragma once
// About: erase all data, the privacy-policy and terms-of-use pages, and, in
// a consent region, the advertising-consent form again. Its close button
// goes back to the settings.
//
//   AboutWindow/Panel/Title, .../Panel/RemoveData, .../Panel/Privacy,
//   .../Panel/Terms, .../Panel/Consent, .../Panel/Close

#include <string_view>

#include "ui/windows/BaseWindowAnimatedPosAlpha.h"

namespace lm {

class SettingsButton;

class AboutWindow : public BaseWindowAnimatedPosAlpha {
public:
    static constexpr std::string_view kTypeName = "AboutWindow";
    static void BuildTemplate(engine::Object& root);

    void Awake() override;
    void OnStartShow() override;
    void OnCloseButtonClicked() override;

    void OnRemoveDataClick();

private:
    SettingsButton* _removeDataButton = nullptr;
    SettingsButton* _privacyButton = nullptr;
    SettingsButton* _termsButton = nullptr;
    SettingsButton* _consentButton = nullptr;
};

}  // namespace lm
