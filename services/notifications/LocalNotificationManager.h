#pragma once
// Plans the game's reminder notifications. Five seconds after each session
// start (and again when the app comes back before a plan was made) it plans
// the rest of today and the next 14 days, two or three a day at 10:00,
// (14:00,) 20:30, each moved by up to 15 minutes either way, with texts
// that rotate through four messages, and posts the plan to the notification
// bridge, one notification per frame. Each notification's link names its
// text and its planned time. The rotation goes on across plans through
// three preferences. A singleton of the game's scope. Main thread only.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/di/Injection.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Sequence.h"
#include "runtime/DateTime.h"
#include "services/notifications/Notification.h"
#include "ui/localization/NotificationLocalize.h"

namespace lm {

class LocalNotificationManager : public engine::di::IInitializable {
public:
    enum class NotificationId { Daily = 400, BonusGift = 504 };

    class NotificationInfo {
    public:
        std::int32_t Id = 0;
        LocalNotificationManager::NotificationId NotificationId = LocalNotificationManager::NotificationId::Daily;
        DateTime Time;
        DateTime Date;
        lm::Notification Notification;
        std::string ToString() const { return Notification.ToString(); }
    };

    static constexpr int PLANING_TIMEOUT_NEW_SESSION = 5;
    static constexpr int RANDOM_INTERVAL_FOR_NOTIFICATION = 15;
    // Ids of repeating notifications: none, so every cancel is a plain one.
    static inline const std::set<std::int32_t> REPEAT_IDS{};

    static constexpr const char* LastFirstIndexKey = "last_first_index";
    static constexpr const char* LastCountNotificationsFirstDayKey = "last_count_notifications";
    static constexpr const char* LastFirstNotificationDateKey = "count_notifications_first_days";

    LocalNotificationManager() = default;
    ~LocalNotificationManager() override;
    LocalNotificationManager(const LocalNotificationManager&) = delete;
    LocalNotificationManager& operator=(const LocalNotificationManager&) = delete;

    void Initialize() override;
    void OnNewSession();
    void OnAppPause();
    void OnAppUnpause();
    // The bonus-gift reminder an hour after the last rewarded bonus-gift view.
    void CreateBonusGiftNotification();

    // The text index (0 to 3) that a new plan starts with, from the last plan's
    // first time, first index and count on its first day.
    static std::int32_t GetCurrentStartIndex(const DateTime& lastFirsNotification, std::int32_t lastStartIndex,
                                             std::int32_t countInFirstDays);
    // The texts of "notification_<index modulo 4>".
    static NotificationLocalize GetNotificationByIndex(std::int64_t index);

    // Bookkeeping of the last plan; every setter flushes the preferences.
    static std::int32_t LastFirstIndex();
    static void SetLastFirstIndex(std::int32_t value);
    static std::int32_t LastCountNotificationsFirstDay();
    static void SetLastCountNotificationsFirstDay(std::int32_t value);
    static DateTime LastFirstNotificationDate();
    static void SetLastFirstNotificationDate(const DateTime& value);

    // The plan last built.
    static const std::vector<NotificationInfo>& Plan() { return _notifiactionsPlan; }
    static bool IsPlanningPending() { return _isPlaningNotificationInProgress; }
    static bool IsPlanningCompleted() { return _isPlaningNotificationCompleted; }
    // Raised when a plan has been built.
    static inline engine::Event<> OnPlanBuilt;

    // Back to the state of a new process (tests).
    static void ResetState();

private:
    void CreateNotificationsOnNewSession();
    // Stops the posting routine and clears the shown notifications; true when
    // the routine had not finished.
    bool ClearDisplayedNotifications();
    // From its first step (in the frame it starts): the entries planned at or
    // after that moment, one per frame, each cancelled and then sent.
    static engine::Routine PostNotifications(std::vector<NotificationInfo> plan);

    static inline bool _isPlaningNotificationInProgress = false;
    static inline bool _isPlaningNotificationCompleted = false;
    static inline engine::Sequence _planingNotifications;
    static inline std::vector<NotificationInfo> _notifiactionsPlan;
    static inline engine::RoutineHandle _planingRoutine;

    engine::ConnectionSet _connections;
};

}  // namespace lm
