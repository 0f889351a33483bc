/*
 * Answers the GDPR check with false before the request even returns.
 */
#include "monetisation/consent/NoGdprPlatform.h"

namespace lm {

void NoGdprPlatform::RequestToCheckShouldShowGDPR(std::function<void(bool)> result) {
    if (result) result(false);
}

void NoGdprPlatform::OnGdprClickedAccept() {}

}  // namespace lm
