#pragma once
// A consent platform over the AppLovin MAX SDK's consent service: the region
// is the SDK's consent-flow user geography, consent is never needed, and the
// privacy options show the SDK's consent flow for an existing user (its
// result ignored). No operation calls its callback.

#include "monetisation/consent/AConsentPlatform.h"

namespace lm {

class ApplovinConsentPlatform : public AConsentPlatform {
public:
    bool IsConsentRegion() override;
    bool IsConsentNeed() override { return false; }
    void PrepareConsent() override {}
    void ShowConsent(std::function<void(bool)>) override {}
    void ShowConsentFromSettings(std::function<void(bool)> onSuccess) override;
};

}  // namespace lm
