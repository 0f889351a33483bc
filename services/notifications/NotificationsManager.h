#pragma once
// The bridge to the device's local-notification plugin: asks for the
// notification permission where the platform needs it (SDK level above 32,
// once per installation), creates the notification channel, fires and cancels
// notifications and tells whether the user allows them. Nothing is fired or
// cancelled before the channel exists; clearing the shown ones always goes
// through. The permission's answers may come on any thread: they are posted
// to the main-thread queue, so the ready flag and OnPermission change on the
// main thread only. A lazily made singleton.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/native/AndroidActivity.h"
#include "engine/native/PushPlugin.h"
#include "services/notifications/Notification.h"

namespace lm {

class NotificationsManager {
public:
    static constexpr const char* packageName = "io.kolbrin.push.PushManager";
    // The app's main activity class.
    static constexpr const char* activityName = "lettermaze.app.MainActivity";
    static constexpr const char* PermissionName = "android.permission.POST_NOTIFICATIONS";
    static constexpr const char* PermissionAskedKey = "local_notification_permission_asked";

    // Made on first use: binds the plugin and calls its Initialize.
    static NotificationsManager& Instance();
    // The app's URL scheme: "mintora" until Initialize stores the caller's.
    static const std::string& Scheme();

    // The permission request was shown once (a preference, default false).
    static bool IsPermissionAsked();
    static void SetIsPermissionAsked(bool value);

    void Initialize(const std::string& scheme);
    void SendNotification(const Notification& notification);
    void CancelID(std::int32_t id, bool repeat);
    void ClearAll();
    bool IsNotificationsAllowed();
    // The channel exists and notifications may be fired.
    bool IsInited() const { return _isInited; }

    // The answer of the permission request.
    engine::Event<bool> OnPermission;

    // Drops the singleton and the scheme, as a new process starts (tests).
    static void ResetInstance();

    ~NotificationsManager();

private:
    NotificationsManager();
    void OnPermissionGranted();
    void OnPermissionDenied();

    engine::native::ActivityHandle _playerActivityContext;
    std::shared_ptr<engine::native::IPushPlugin> _androidPushManager;
    bool _isInited = false;
    // Answers posted after the singleton was dropped find it expired.
    std::shared_ptr<const bool> _alive = std::make_shared<const bool>(true);
};

}  // namespace lm
