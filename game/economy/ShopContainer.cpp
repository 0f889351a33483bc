/*
 * Changes the balances held by AppData and tells the observers. Spending and adding both work out
 * a new total from the stored balance and pass it to SetPrefs, which sets it, notifies if the
 * visible copy moves, and flushes the store. Initialize publishes the instance at once, while the
 * routine it starts waits a frame before connecting the events.
 */
#include "game/economy/ShopContainer.h"

#include "engine/di/Scope.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/AppData.h"
#include "game/RemoteKey.h"
#include "runtime/CoroutineManager.h"
#include "runtime/prefs/SaturatedInt32.h"
#include "services/analytics/AnalyticsClient.h"
#include "services/remoteconfig/RemoteConfigManager.h"

namespace Client {
namespace {

using Remote = lm::RemoteConfigManager<lm::RemoteKey>;
ShopContainer* g_instance = nullptr;

}  // namespace

ShopContainer::ShopContainer() = default;

ShopContainer::~ShopContainer() {
    *_alive = false;
    // Cleared only if it still points here, so destroying an old wallet does not unregister a
    // newer one.
    if (g_instance == this) g_instance = nullptr;
}

ShopContainer* ShopContainer::Instance() { return g_instance; }

void ShopContainer::Inject(const engine::di::Scope& scope) { _appData = &scope.Resolve<AppData>(); }

void ShopContainer::Initialize() {
    lm::CoroutineManager::StartCoroutineStatic(StartRoutine(_alive, this));
    g_instance = this;
    // Asks for the instance on each call instead of capturing this, so the getter returns 0 once
    // the wallet is gone.
    lm::AnalyticsClient::SetStoredCoinsGetter([] {
        ShopContainer* wallet = Instance();
        return wallet ? wallet->GetCurrencyCount(CurrencyType::Coin, false) : 0;
    });
    // Raised after g_instance is set, so listeners can already use Instance().
    OnStarted.Invoke();
}

engine::Routine ShopContainer::StartRoutine(std::weak_ptr<bool> alive, ShopContainer* self) {
    engine::NextFrame next;
    co_await next;
    // The wallet may have been destroyed during the wait. The weak pointer must be tested first,
    // before self is touched.
    if (alive.expired() || !self->_appData) co_return;
    // If the defaults are already in place the observers are told now; otherwise the event does it
    // later.
    if (Remote::SettedDefaultValues()) {
        self->OnSaveDefaultConfig();
    } else {
        self->_defaultsConnection = Remote::OnSetDefaultValues.Connect([self](bool) { self->OnSaveDefaultConfig(); });
    }
    self->_livesConnection =
        self->_appData->Lives.OnVisibleChanged.Connect([self](std::int32_t) { self->UpdateObservers(CurrencyType::Life); });
    self->_coinsConnection =
        self->_appData->Coins.OnVisibleChanged.Connect([self](std::int32_t) { self->UpdateObservers(CurrencyType::Coin); });
}

void ShopContainer::OnSaveDefaultConfig() {
    if (!Remote::IsInitialized()) return;
    for (CurrencyType type : engine::EnumValues<CurrencyType>()) UpdateObservers(type);
}

std::int32_t ShopContainer::GetCurrencyCount(CurrencyType type, bool isVisible) const {
    if (!_appData) return 0;
    switch (type) {
        case CurrencyType::Coin: return isVisible ? _appData->Coins.GetVisibleValue() : _appData->Coins.GetValue();
        case CurrencyType::Life: return isVisible ? _appData->Lives.GetVisibleValue() : _appData->Lives.GetValue();
        default: return 0;
    }
}

// A type that is not kept reads 0, so a positive count is refused.
bool ShopContainer::CanUseCurrencyCount(CurrencyType type, std::int32_t count) const {
    return GetCurrencyCount(type, false) >= count;
}

bool ShopContainer::UseCurrencyCount(CurrencyType type, std::int32_t count) {
    const std::int32_t balance = GetCurrencyCount(type, false);
    if (balance < count) return false;
    // The 64-bit difference cannot overflow, and From brings it back into the 32-bit range.
    const std::int32_t left = lm::SaturatedInt32::From(std::int64_t{balance} - count);
    SetPrefs(type, left, true);
    // Raised after the save, so a listener that reads the balance sees the new total.
    if (!OnCurrencyUsed.Empty()) OnCurrencyUsed.Invoke(type, left);
    return true;
}

void ShopContainer::AddCurrencyCount(CurrencyType type, std::int32_t count, bool updateVisible) {
    // 2147483640 plus 20 stops at 2147483647 instead of wrapping round.
    const std::int32_t total = lm::SaturatedInt32::From(std::int64_t{GetCurrencyCount(type, false)} + count);
    SetPrefs(type, total, updateVisible);
    if (!OnCurrencyAdded.Empty()) OnCurrencyAdded.Invoke(type, total);
}

void ShopContainer::UpdateVisible(CurrencyType type) {
    if (!_appData) return;
    if (type == CurrencyType::Coin) _appData->Coins.UpdateVisible();
    if (type == CurrencyType::Life) _appData->Lives.UpdateVisible();
}

// Types other than Coin and Life store nothing here, but their observers are still told when
// updateVisible is set.
void ShopContainer::SetPrefs(CurrencyType type, std::int32_t value, bool updateVisible) {
    if (_appData && type == CurrencyType::Coin) _appData->Coins.Set(value, updateVisible);
    if (_appData && type == CurrencyType::Life) _appData->Lives.Set(value, updateVisible);
    if (updateVisible) UpdateObservers(type);
    engine::PlayerPrefs::Save();
}

}  // namespace Client
