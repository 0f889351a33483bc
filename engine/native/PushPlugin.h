#pragma once
// The device's local-notification plugin: it shows a notification after a
// delay, repeats and cancels notifications, clears the shown ones and tells
// whether the user allows them. Every call takes the app's current activity
// first, as on the phone. Beside it stand the two platform facts the
// notification bridge needs: the platform's level and its runtime permission
// request.
//
// Arguments 7, 8, 9 and 13 of FireNotification are the plugin's options: the
// notification is ongoing (cannot be swiped away), a large icon's name, a
// click closes it, a sound's name; null texts mean the app's defaults.
//
// The desktop form is DesktopPushPlugin; tests use FakePushPlugin.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/native/AndroidActivity.h"

namespace engine::native {

// The answers to a runtime permission request, each with the permission's
// name. The platform may call them on any thread.
struct PermissionCallbacks {
    std::function<void(const std::string&)> granted;
    std::function<void(const std::string&)> denied;
    std::function<void(const std::string&)> deniedAndDontAskAgain;
};

class IPushPlugin {
public:
    virtual ~IPushPlugin() = default;

    virtual void Initialize(ActivityHandle activity) = 0;
    virtual void CreateChanel(ActivityHandle activity) = 0;
    // delaySeconds until it shows (0 or less: at once); repeatSeconds between
    // repetitions (0: none); endRepeatSeconds until repetition ends (-1: never).
    virtual void FireNotification(ActivityHandle activity, const std::string& title, const std::string& message,
                                  std::int64_t delaySeconds, std::int32_t id, const std::string& activityName,
                                  bool ongoing, const std::optional<std::string>& largeIcon, bool autoCancel,
                                  std::int64_t repeatSeconds, std::int64_t endRepeatSeconds, const std::string& uri,
                                  const std::optional<std::string>& sound) = 0;
    virtual void CancelNotification(ActivityHandle activity, std::int32_t id) = 0;
    virtual void CancelRepeatingNotification(ActivityHandle activity, std::int32_t id) = 0;
    virtual void ClearAllNotifications(ActivityHandle activity) = 0;
    virtual bool IsNotificationEnabled(ActivityHandle activity) = 0;

    virtual bool IsPermissionGranted(const std::string& permission) const = 0;
    virtual void RequestPermission(const std::string& permission, PermissionCallbacks callbacks) = 0;
};

// The process's plugin: a DesktopPushPlugin that only records until one is set.
std::shared_ptr<IPushPlugin> PushPlugin();
void SetPushPlugin(std::shared_ptr<IPushPlugin> plugin);

}  // namespace engine::native
