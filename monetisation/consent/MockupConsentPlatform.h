#pragma once
// A consent platform for runs off the device: no consent region, no consent
// need; the operations do nothing and never call back.

#include "monetisation/consent/AConsentPlatform.h"

namespace lm {

class MockupConsentPlatform : public AConsentPlatform {
public:
    bool IsConsentRegion() override { return false; }
    bool IsConsentNeed() override { return false; }
    void PrepareConsent() override {}
    void ShowConsent(std::function<void(bool)>) override {}
    void ShowConsentFromSettings(std::function<void(bool)>) override {}
};

}  // namespace lm
