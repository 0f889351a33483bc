/*
 * Passes the region question and the privacy options straight to MaxSdk and keeps no state.
 */
#include "monetisation/consent/ApplovinConsentPlatform.h"

#include "engine/sdk/AppLovinMax.h"

namespace lm {

using engine::sdk::applovin::ConsentFlowUserGeography;
using engine::sdk::applovin::MaxSdk;

bool ApplovinConsentPlatform::IsConsentRegion() {
    return MaxSdk::GetSdkConfiguration().consentFlowUserGeography == ConsentFlowUserGeography::Gdpr;
}

void ApplovinConsentPlatform::ShowConsentFromSettings(std::function<void(bool)>) {
    // Outside the GDPR geography the request ends here and nothing opens.
    if (IsConsentRegion()) MaxSdk::ShowCmpForExistingUser([](std::optional<engine::sdk::applovin::CmpError>) {});
}

}  // namespace lm
