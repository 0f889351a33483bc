#pragma once
// The desktop's local-notification plugin. It writes every call, and each
// notification as it falls due, to <persistent-data>/logs/notifications.jsonl
// (readable by the user only), and keeps the schedule in the process: a
// notification falls due on the engine's wall clock, so planned notifications
// show only while the game runs. When it is set to show them on the desktop
// it sends due ones to the desktop's notification service on the session bus
// (FreedesktopNotifications), closes them on a cancel and on
// ClearAllNotifications, and hands a clicked one's link to the app's
// deep-link event. Without a session bus, without a service, or when it is
// not set to show them (headless), it logs one line and only records.
//
// The desktop has no runtime permissions (its level is 0, AndroidActivity.h):
// every permission is granted. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Time.h"
#include "engine/native/PushPlugin.h"

namespace engine::native {

class FreedesktopNotifications;

class DesktopPushPlugin : public IPushPlugin {
public:
    static constexpr const char* kLogFile = "notifications.jsonl";

    struct Settings {
        bool showOnDesktop = false;  // false: only record
        std::string busAddress;      // empty: the session bus of the environment
        std::string appName = "Lettermaze";
        std::string desktopEntry = "lettermaze";
    };

    // A notification waiting to fall due.
    struct Scheduled {
        std::int32_t id = 0;
        std::string title;
        std::string message;
        std::string uri;
        Clock::TimePoint due;
        std::int64_t repeatSeconds = 0;
        std::optional<Clock::TimePoint> endRepeat;
    };

    DesktopPushPlugin();
    explicit DesktopPushPlugin(Settings settings);
    ~DesktopPushPlugin() override;
    DesktopPushPlugin(const DesktopPushPlugin&) = delete;
    DesktopPushPlugin& operator=(const DesktopPushPlugin&) = delete;

    void Initialize(ActivityHandle activity) override;
    void CreateChanel(ActivityHandle activity) override;
    void FireNotification(ActivityHandle activity, const std::string& title, const std::string& message,
                          std::int64_t delaySeconds, std::int32_t id, const std::string& activityName, bool ongoing,
                          const std::optional<std::string>& largeIcon, bool autoCancel, std::int64_t repeatSeconds,
                          std::int64_t endRepeatSeconds, const std::string& uri,
                          const std::optional<std::string>& sound) override;
    void CancelNotification(ActivityHandle activity, std::int32_t id) override;
    void CancelRepeatingNotification(ActivityHandle activity, std::int32_t id) override;
    void ClearAllNotifications(ActivityHandle activity) override;
    bool IsNotificationEnabled(ActivityHandle activity) override;
    bool IsPermissionGranted(const std::string&) const override { return true; }
    void RequestPermission(const std::string& permission, PermissionCallbacks callbacks) override;

    // What waits to fall due, soonest first.
    std::vector<Scheduled> Pending() const;
    // Whether due notifications reach the desktop's service.
    bool ShowsOnDesktop() const { return _service != nullptr; }
    // Shows what fell due and reads the service's answers; run every frame.
    void Update();
    double NextDue() const;

private:
    void Cancel(const char* call, ActivityHandle activity, std::int32_t id);
    void Show(const Scheduled& n);
    void DropService(const std::string& why);

    Settings _settings;
    std::vector<Scheduled> _pending;
    std::unique_ptr<FreedesktopNotifications> _service;
    bool _connectTried = false;
    std::shared_ptr<const bool> _alive = std::make_shared<const bool>(true);
    App::HookId _hook = 0;
};

}  // namespace engine::native
