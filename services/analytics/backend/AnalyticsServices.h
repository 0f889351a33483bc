#pragma once
// The outside services the analytics adapters use, registered by explicit
// calls at start, before AnalyticsManager::PreInitialize. Main thread only.

#include <memory>

#include "services/analytics/backend/IFirebaseAnalyticsService.h"
#include "services/analytics/backend/IFirebaseMessagingService.h"
#include "services/analytics/backend/IStorePurchaseRecords.h"

namespace lm {

class AnalyticsServices {
public:
    AnalyticsServices() = delete;

    // Without a Firebase Analytics service the Firebase adapter is left out.
    static void RegisterFirebase(std::shared_ptr<IFirebaseAnalyticsService> analytics,
                                 std::shared_ptr<IFirebaseMessagingService> messaging = {});
    static std::shared_ptr<IFirebaseAnalyticsService> FirebaseAnalytics();
    static std::shared_ptr<IFirebaseMessagingService> FirebaseMessaging();

    // The store facade's last purchase records; without them a purchase is
    // reported with the placement "none" and empty records.
    static void RegisterStoreRecords(std::shared_ptr<IStorePurchaseRecords> records);
    static std::shared_ptr<IStorePurchaseRecords> StoreRecords();
};

}  // namespace lm
