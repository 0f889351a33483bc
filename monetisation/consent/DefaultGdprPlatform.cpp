/*
 * Turns the stored acceptance flag into an answer given inside the request call itself.
 */
#include "monetisation/consent/DefaultGdprPlatform.h"

namespace lm {

void DefaultGdprPlatform::RequestToCheckShouldShowGDPR(std::function<void(bool)> result) {
    if (result) result(!IsGDPRAccepted());
}

void DefaultGdprPlatform::OnGdprClickedAccept() { SetIsGDPRAccepted(true); }

}  // namespace lm
