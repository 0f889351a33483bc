/*
 * Tries the gift window first and the no-rewards window second, opening at most one, and hands the
 * continuation to the one it opens. On false the continuation is not run here, so the caller has
 * to go on by itself.
 */
#include "game/bonus/ShopLeaveOffer.h"

#include <utility>

#include "game/AppData.h"
#include "game/RemoteKey.h"
#include "game/bonus/BonusGiftWindow.h"
#include "game/economy/RewardsAfterShopLogic.h"
#include "monetisation/ads/AdsManager.h"
#include "runtime/DateTime.h"
#include "services/remoteconfig/RemoteConfigManager.h"
#include "ui/windows/IWindowsManager.h"
#include "ui/windows/NoRewardsTodayWindow.h"

namespace Client {

bool ShopLeaveOffer::TryOpen(lm::IWindowsManager& windows, std::function<void()> continuation) {
    using Remote = lm::RemoteConfigManager<lm::RemoteKey>;
    using Scripts::RewardsAfterShopLogic;
    if (!lm::AdsManager::IsRewardedReady()) return false;
    const bool enabled = Remote::GetBool(lm::RemoteKey::bonus_gift_enabled);
    if (RewardsAfterShopLogic::IsCanShowReward() && enabled) {
        windows.OpenWindow<BonusGiftWindow>()->Initialize(std::move(continuation));
        return true;
    }
    const lm::DateTime today = lm::DateTime::Today();
    // While gifts are left but none may be taken yet, the count is above 0 and nothing opens. The
    // stored day makes a second try on the same day return false.
    if (enabled && AppData::LastWatchNoRewardsWnd().Date() != today &&
        RewardsAfterShopLogic::CountRewardsForToday() == 0) {
        windows.OpenWindow<lm::NoRewardsTodayWindow>()->Initialize(std::move(continuation));
        AppData::SetLastWatchNoRewardsWnd(today);
        return true;
    }
    return false;
}

}  // namespace Client
