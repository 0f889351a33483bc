#pragma once
// The base of the GDPR platforms: whether the start-up GDPR window must show,
// and the player's acceptance, kept as the int 1 under the platform's
// prefs key (any other value, or none, is not accepted).

#include <functional>
#include <string>

#include "monetisation/consent/GdprError.h"

namespace lm {

class AGdprPlatform {
public:
    explicit AGdprPlatform(std::string overrideGdprKey) : _overrideGdprKey(std::move(overrideGdprKey)) {}
    virtual ~AGdprPlatform() = default;
    AGdprPlatform(const AGdprPlatform&) = delete;
    AGdprPlatform& operator=(const AGdprPlatform&) = delete;

    bool IsGDPRAccepted() const;
    void SetIsGDPRAccepted(bool accepted);
    const std::string& Key() const { return _overrideGdprKey; }

    // Answers, now or later, whether the GDPR window must show.
    virtual void RequestToCheckShouldShowGDPR(std::function<void(bool)> result) = 0;
    // The player accepted in the GDPR window.
    virtual void OnGdprClickedAccept() = 0;
    // These three do nothing here.
    virtual void Initialize(std::function<void(GdprError)> error);
    virtual void ShowConsent(std::function<void(bool)> onSuccess);
    virtual void ShowConsentFromSettings(std::function<void(bool)> onSuccess);

protected:
    std::string _overrideGdprKey = "local_gdpr_accepted";
};

}  // namespace lm
