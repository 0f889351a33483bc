/*
 * Connects the game's state to the analytics hub through two layers of getters. InitializeClient
 * hands the hub functions of this class, and those look up the owners' getters in one shared
 * static struct at the moment a value is needed. Owners can therefore register after the hub has
 * been set up. The two remote values are read from remote configuration once it is initialized and
 * from the local defaults before that.
 */
#include "services/analytics/AnalyticsClient.h"

#include <utility>

#include "game/RemoteInfo.h"
#include "game/RemoteKey.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/remoteconfig/RemoteConfigManager.h"

namespace lm {
namespace {

// The owners' getters live outside the hub's own state, so AnalyticsManager::ResetState leaves
// them registered, and the hook reconnects them at the next PreInitialize.
struct Getters {
    std::function<std::string()> sessionId;
    std::function<std::int32_t()> playerLevel;
    std::function<std::int32_t()> classicGamesEnded;
    std::function<std::int32_t()> storedCoins;
    std::function<bool()> petActive;
    std::function<bool()> petHungry;
};
Getters& G() {
    static Getters g;
    return g;
}

// Calling an empty std::function would throw, so a getter that is not registered yields T{}
// instead: 0, false or an empty text.
template <typename T>
T Read(const std::function<T()>& getter) {
    return getter ? getter() : T{};
}

// Looked up with at(), so the key must be present in the defaults.
const RemoteConfigValue& LocalDefault(RemoteKey key) { return Client::RemoteConfig::RemoteInfo::defaults().at(key); }

}  // namespace

void AnalyticsClient::Register() { AnalyticsManager::SetClientHook(&AnalyticsClient::InitializeClient); }

void AnalyticsClient::InitializeClient() {
    AnalyticsManager::SetRevenueThresholdGetter(&AnalyticsClient::RevenueThreshold);
    AnalyticsManager::SetCpeNAllGetter(&AnalyticsClient::CpeNAll);
    AnalyticsManager::HandAdjustTokens();

    AnalyticsManager::SetSessionIdGetter(&AnalyticsClient::SessionId);
    AnalyticsManager::SetPlayerLevelGetter(&AnalyticsClient::PlayerLevel);
    AnalyticsManager::SetClassicGamesEndedGetter(&AnalyticsClient::ClassicGamesEnded);

    // The same getter serves purchases, ad impressions and default parameters, so "level" means
    // the same value in all three.
    auto level = [] { return AnalyticsValue(PlayerLevel()); };
    AnalyticsManager::AddPurchaseParamsGetter("level", level);
    AnalyticsManager::AddAdsParamsGetter("level", level);

    // The default getters have to be added from the hook: PreInitialize clears that list before
    // running it, so ones added earlier would be lost.
    AnalyticsManager::AddDefaultParamsGetter("count_coins", [] { return AnalyticsValue(StoredCoins()); });
    AnalyticsManager::AddDefaultParamsGetter("level", level);
    AnalyticsManager::AddDefaultParamsGetter("puppy_status", [] { return AnalyticsValue(PuppyStatus()); });

    AnalyticsManager::SetSendRestoreEvent(true);
}

void AnalyticsClient::SetSessionIdGetter(std::function<std::string()> g) { G().sessionId = std::move(g); }
void AnalyticsClient::SetPlayerLevelGetter(std::function<std::int32_t()> g) { G().playerLevel = std::move(g); }
void AnalyticsClient::SetClassicGamesEndedGetter(std::function<std::int32_t()> g) {
    G().classicGamesEnded = std::move(g);
}
void AnalyticsClient::SetStoredCoinsGetter(std::function<std::int32_t()> g) { G().storedCoins = std::move(g); }
void AnalyticsClient::SetPetStateGetters(std::function<bool()> isActive, std::function<bool()> isHungry) {
    G().petActive = std::move(isActive);
    G().petHungry = std::move(isHungry);
}

std::string AnalyticsClient::SessionId() { return Read(G().sessionId); }
std::int32_t AnalyticsClient::PlayerLevel() { return Read(G().playerLevel); }
std::int32_t AnalyticsClient::ClassicGamesEnded() { return Read(G().classicGamesEnded); }
std::int32_t AnalyticsClient::StoredCoins() { return Read(G().storedCoins); }

std::string AnalyticsClient::PuppyStatus() {
    // Without the activity getter the answer is an empty text, not "not_active", which keeps an
    // unknown pet apart from an inactive one.
    if (!G().petActive) return {};
    if (!G().petActive()) return "not_active";
    // With an active pet and no hunger getter, Read gives false and the answer is "happy".
    return Read(G().petHungry) ? "hungry" : "happy";
}

float AnalyticsClient::RevenueThreshold() {
    using Manager = RemoteConfigManager<RemoteKey>;
    // Checked at each call, so the value switches from the local default to the remote one as soon
    // as remote configuration is ready.
    if (Manager::IsInitialized()) return Manager::GetFloat(RemoteKey::revenue_threshold);
    return LocalDefault(RemoteKey::revenue_threshold).GetFloat(true);
}

std::int32_t AnalyticsClient::CpeNAll() {
    using Manager = RemoteConfigManager<RemoteKey>;
    if (Manager::IsInitialized()) return Manager::GetInt(RemoteKey::cpe_n_all);
    return LocalDefault(RemoteKey::cpe_n_all).GetInt(true);
}

}  // namespace lm
