#pragma once
// The in-app messaging switch of the messaging service; this build has no
// in-app messages, so switching does nothing.

namespace Client {

class InAppMessagingManager {
public:
    InAppMessagingManager() = default;
    static void SetInAppMEnabled(bool isEnabled);
};

}  // namespace Client
