/*
 * Copies the consent held by MaxSdk into the stored flag, at once or from the SDK's start event,
 * then answers the request.
 */
#include "monetisation/consent/ApplovinGdprPlatform.h"

#include "engine/sdk/AppLovinMax.h"

namespace lm {

using engine::sdk::applovin::MaxSdk;

void ApplovinGdprPlatform::RequestToCheckShouldShowGDPR(std::function<void(bool)> result) {
    if (MaxSdk::IsInitialized()) {
        Continue(result);
        return;
    }
    _initialized = MaxSdk::OnSdkInitializedEvent.Connect(
        [this, result = std::move(result)](const engine::sdk::applovin::SdkConfiguration&) {
            // One start event is enough; later ones must not answer again.
            _initialized.Disconnect();
            Continue(result);
        });
}

void ApplovinGdprPlatform::Continue(const std::function<void(bool)>& result) {
    // Stored first, so the receiver already reads the new flag.
    SetIsGDPRAccepted(MaxSdk::IsUserConsentSet());
    if (result) result(false);
}

void ApplovinGdprPlatform::OnGdprClickedAccept() {}

}  // namespace lm
