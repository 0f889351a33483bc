#pragma once
// A GDPR platform that asks for the window until the player has accepted once.

#include "monetisation/consent/AGdprPlatform.h"

namespace lm {

class DefaultGdprPlatform : public AGdprPlatform {
public:
    using AGdprPlatform::AGdprPlatform;
    // True while 1 is not stored under the key.
    void RequestToCheckShouldShowGDPR(std::function<void(bool)> result) override;
    // Stores 1 under the key.
    void OnGdprClickedAccept() override;
};

}  // namespace lm
