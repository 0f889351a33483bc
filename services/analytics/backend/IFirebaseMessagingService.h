#pragma once
// Firebase Cloud Messaging as the attribution adapter uses it: the device's
// push token. Answers arrive on the main thread.

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Event.h"

namespace lm {

class IFirebaseMessagingService {
public:
    virtual ~IFirebaseMessagingService() = default;
    virtual void SetTokenRegistrationOnInitEnabled(bool enabled) = 0;
    // The current token; nullopt when the request failed.
    virtual void GetTokenAsync(std::function<void(std::optional<std::string>)> onDone) = 0;
    virtual engine::Connection SubscribeTokenReceived(std::function<void(const std::string&)> handler) = 0;
};

}  // namespace lm
