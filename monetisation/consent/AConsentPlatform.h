#pragma once
// The base of the consent platforms: the consent (CMP) step behind the
// consent facade. Its four event fields are set by KolbrinLegal when the
// consent step starts (a copy of the facade's subscribers then); each may be
// empty.

#include <functional>

namespace lm {

class AConsentPlatform {
public:
    virtual ~AConsentPlatform() = default;
    AConsentPlatform() = default;
    AConsentPlatform(const AConsentPlatform&) = delete;
    AConsentPlatform& operator=(const AConsentPlatform&) = delete;

    std::function<void(bool)> OnConsentRegionChanged;
    std::function<void()> OnConsentFormLoaded;
    std::function<void()> OnConsentFormShown;
    std::function<void()> OnConsentFormClosed;

    // The player's region requires consent.
    virtual bool IsConsentRegion() = 0;
    // Consent is still to be given.
    virtual bool IsConsentNeed() = 0;
    // Starts the consent work (information update, form loading, ads start).
    virtual void PrepareConsent() = 0;
    virtual void ShowConsent(std::function<void(bool)> onSuccess) = 0;
    // The form from the settings (privacy options).
    virtual void ShowConsentFromSettings(std::function<void(bool)> onSuccess) = 0;
};

}  // namespace lm
