#pragma once
// The start-up GDPR window as the consent step sees it: shown on request, it
// raises OnGdprWindowAccept once the player has accepted.

#include "engine/core/Event.h"

namespace lm {

class IGdprPlatformView {
public:
    virtual ~IGdprPlatformView() = default;
    virtual engine::Event<>& OnGdprWindowAccept() = 0;
    virtual void Show() = 0;
};

}  // namespace lm
