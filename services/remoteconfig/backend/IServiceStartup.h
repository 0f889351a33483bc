#pragma once
// The platform services' start-up as remote configuration waits for it: the
// device back end starts once the start-up has marked itself initialised.

#include <functional>

#include "engine/core/Event.h"

namespace lm {

class IServiceStartup {
public:
    virtual ~IServiceStartup() = default;
    virtual bool IsInitialized() const = 0;
    // The handler runs (on the main thread) when the start-up becomes initialised.
    virtual engine::Connection SubscribeInitialized(std::function<void()> handler) = 0;
};

}  // namespace lm
