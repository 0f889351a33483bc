#pragma once
// A GDPR platform over the AppLovin MAX SDK: once the SDK has started (at
// once when it already has), stores whether its user consent is set as 1 or
// 0 under the key and answers that no window is needed.

#include "engine/core/Event.h"
#include "monetisation/consent/AGdprPlatform.h"

namespace lm {

class ApplovinGdprPlatform : public AGdprPlatform {
public:
    using AGdprPlatform::AGdprPlatform;
    void RequestToCheckShouldShowGDPR(std::function<void(bool)> result) override;
    void OnGdprClickedAccept() override;

private:
    void Continue(const std::function<void(bool)>& result);
    engine::Connection _initialized;
};

}  // namespace lm
