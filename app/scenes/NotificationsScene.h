#pragma once
// The notifications scene (--scene Notifications): starts the notification
// bridge with the game's scheme "lettermaze", shows the last link that
// reached the game (the start's link, a second start's, a click on a shown
// notification), and runs the reminder planner, which plans five seconds
// after the start.
//
//   Canvas/Title     "Notifications"
//   Canvas/LastLink  "No link yet", then the link's type and query:
//                    "notification: key=notification_1, notification_time=2025-03-04 20:31:00Z"
//   Canvas/Plan      "No plan yet", then the plan's size and first entry:
//                    "42 planned; first 400 at 2025-03-04 20:31, notification_0"

#include <string>
#include <vector>

#include "services/notifications/DeepLinksManager.h"
#include "services/notifications/LocalNotificationManager.h"

namespace app {

class NotificationsScene {
public:
    static constexpr const char* kName = "Notifications";
    static constexpr const char* kScheme = "lettermaze";

    static void Register();

    // What Canvas/LastLink and Canvas/Plan show.
    static std::string LinkText(const std::string& type, const lm::DeepLinksManager::Query& query);
    static std::string PlanText(const std::vector<lm::LocalNotificationManager::NotificationInfo>& plan);
};

}  // namespace app
