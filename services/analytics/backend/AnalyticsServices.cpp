/*
 * Holds the registered services in one process-wide record, which the register calls fill and the
 * getters copy shared pointers from. A getter gives null until its service is registered, and a
 * caller's copy keeps a service alive after another replaces it.
 */
#include "services/analytics/backend/AnalyticsServices.h"

#include <utility>

namespace lm {
namespace {
struct Registered {
    std::shared_ptr<IFirebaseAnalyticsService> analytics;
    std::shared_ptr<IFirebaseMessagingService> messaging;
    std::shared_ptr<IStorePurchaseRecords> store;
};
Registered& R() {
    // Built on first use, so it is ready even for a call made during static initialisation.
    static Registered r;
    return r;
}
}  // namespace

void AnalyticsServices::RegisterFirebase(std::shared_ptr<IFirebaseAnalyticsService> analytics,
                                         std::shared_ptr<IFirebaseMessagingService> messaging) {
    // Both slots are overwritten, so leaving out messaging clears an earlier one.
    R().analytics = std::move(analytics);
    R().messaging = std::move(messaging);
}
std::shared_ptr<IFirebaseAnalyticsService> AnalyticsServices::FirebaseAnalytics() { return R().analytics; }
std::shared_ptr<IFirebaseMessagingService> AnalyticsServices::FirebaseMessaging() { return R().messaging; }
void AnalyticsServices::RegisterStoreRecords(std::shared_ptr<IStorePurchaseRecords> records) {
    R().store = std::move(records);
}
std::shared_ptr<IStorePurchaseRecords> AnalyticsServices::StoreRecords() { return R().store; }

}  // namespace lm
