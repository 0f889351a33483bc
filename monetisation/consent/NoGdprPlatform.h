#pragma once
// The GDPR platform of this build: the window is never needed.

#include "monetisation/consent/AGdprPlatform.h"

namespace lm {

class NoGdprPlatform : public AGdprPlatform {
public:
    using AGdprPlatform::AGdprPlatform;
    void RequestToCheckShouldShowGDPR(std::function<void(bool)> result) override;
    void OnGdprClickedAccept() override;
};

}  // namespace lm
