/*
 * Collects analytics events, user data, purchases and ad impressions and passes them to one
 * adapter per platform. PreInitialize builds the adapters and runs the client hook; Initialize
 * starts them and opens the hub when the last one has answered. LogEvent and LogOnce end in Log,
 * which holds the record until then or passes it to Send, where defaults are added and the mask
 * picks the adapters. A state struct holds what a reset clears, while the hook, the factories and
 * a generation counter outlive it, so callbacks from before a reset can be recognised and ignored.
 */
#include "services/analytics/AnalyticsManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <exception>
#include <set>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/NamedEnum.h"
#include "engine/core/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "services/analytics/backend/AnalyticsServices.h"
#include "services/analytics/AnalyticsTools.h"
#include "services/analytics/HeldCalls.h"
#include "services/analytics/IAttributionPlatform.h"
#include "services/analytics/PlayerPrefsData.h"
#include "services/analytics/platforms/AdjustAnalyticsPlatform.h"
#include "services/analytics/platforms/EngineAnalyticsPlatform.h"
#include "services/analytics/platforms/FacebookAnalyticsPlatform.h"
#include "services/analytics/platforms/FirebaseAnalyticsPlatform.h"
#include "services/analytics/platforms/HuaweiAnalyticsPlatform.h"
#include "runtime/prefs/PrefsBool.h"

namespace lm {
using engine::PlayerPrefs;

// Travels with a once-only event and is shared by the callbacks of its adapters. done stops later
// callbacks from storing the key again, and flush asks for the prefs to be saved as soon as it is
// stored.
struct AnalyticsManager::OnceMark {
    std::string key;
    bool flush = false;
    bool done = false;
};

namespace {

constexpr const char* kPayingUserKey = "is_paying_user";
constexpr const char* kRevenueSumKey = "ads_impression_revenue_sum";
constexpr const char* kRewardsWatchedKey = "ads_rewards_watched";
constexpr const char* kImpressionCounterKey = "ads_impression_counter";
constexpr const char* kImpressionCounterSumKey = "ads_impression_counter_sum";
constexpr const char* kRevenueSumStepsKey = "ads_impression_revenue_sum_steps";
constexpr const char* kRevenueStepsKey = "ads_impression_revenue_sum_steps_current_step";
constexpr const char* kCpeNAllKey = "cpe_n_all";

using Getters = std::vector<std::pair<std::string, AnalyticsManager::ParamGetter>>;
using Adapters = std::vector<std::pair<AnalyticPlatforms, std::shared_ptr<IAnalyticsPlatform>>>;

struct State {
    // 15 is 1 + 2 + 4 + 8, that is Firebase, Adjust, Facebook and Engine; Huawei (128) has to be
    // asked for explicitly.
    AnalyticPlatforms all = static_cast<AnalyticPlatforms>(15);
    AnalyticPlatforms main = AnalyticPlatforms::Firebase;
    Adapters adapters;
    bool inited = false;
    HeldCalls pool{"AnalyticsManager", AnalyticsManager::HELD_EVENTS_MAX};
    // User properties and the user id set before the hub is ready wait here, apart from the held
    // events; Replay empties them after the events.
    std::vector<UserPropertyParams> notSetProperties;
    std::string notSetUserId;
    // Keys of once-only events that were logged but not yet taken by their adapters. Without this
    // set, a second call before the prefs key is written would send the event twice.
    std::set<std::string> pendingOnce;

    Getters defaults;
    Getters purchase;
    Getters ads;
    Getters adsRewarded;
    // These functions stay empty until someone sets them, so they are read through Eval or EvalOr,
    // which also catch what they throw.
    std::function<float()> revenueThreshold;
    std::function<std::int32_t()> cpeNAll;
    std::function<bool()> cpeInterRewardsEnabled;
    std::function<float()> cpeInterRewardsThreshold;
    std::function<std::int32_t()> countRewardsForMarketing;
    std::function<std::string()> sessionId;
    std::function<std::int32_t()> playerLevel;
    std::function<std::int32_t()> classicGamesEnded;

    bool sendBannerToFirebase = true;
    bool sendAdsPotentialToFirebase = true;
    bool sendInterstitialPotential = true;
    bool sendRewardedPotential = true;
    bool sendRestore = false;
    GameMode gameMode = GameMode::None;
    std::shared_ptr<PrefsBool> payingUser = std::make_shared<PrefsBool>(kPayingUserKey, false);
};

struct Registrations {
    std::function<void()> hook;
    std::map<AnalyticPlatforms, AnalyticsManager::PlatformFactory> factories;
    // Bumped by ResetState; read by the tracked impressions on any thread.
    std::atomic<std::uint64_t> generation{0};
};

// Built at first use, so the order in which static objects of other files are initialized does not
// matter. ResetState assigns into this same object, so references to it stay valid.
State& S() {
    static State s;
    return s;
}
Registrations& R() {
    static Registrations r;
    return r;
}

// Keeps one getter per name: a repeated registration replaces the function and leaves its position
// unchanged. This lets the client hook run again without producing duplicate parameters.
void SetGetter(Getters& getters, const std::string& name, AnalyticsManager::ParamGetter getter) {
    for (auto& [n, g] : getters) {
        if (n == name) {
            g = std::move(getter);
            return;
        }
    }
    getters.emplace_back(name, std::move(getter));
}

// A getter that throws counts as absent: analytics never breaks its caller.
// Called from inside a catch block.
void ReportFailedGetter(std::string_view what) {
    try {
        // Rethrows the exception being handled to learn its type. With no exception in flight,
        // this statement would end the program through std::terminate.
        throw;
    } catch (const std::exception& e) {
        engine::Log::Error("[AnalyticsManager] getter of {} failed: {}", what, e.what());
    } catch (...) {
        engine::Log::Error("[AnalyticsManager] getter of {} failed", what);
    }
}

// Gives nullopt both without a getter and after a throw, so callers can tell "no answer" from a
// real 0 or false and skip the rule that depends on it.
template <typename T>
std::optional<T> Eval(const std::function<T()>& getter, std::string_view what) {
    if (!getter) return std::nullopt;
    try {
        return getter();
    } catch (...) {
        ReportFailedGetter(what);
    }
    return std::nullopt;
}

// The getter's answer, or fallback without a getter or when it throws.
template <typename T>
T EvalOr(const std::function<T()>& getter, std::string_view what, T fallback) {
    if (!getter) return fallback;
    try {
        return getter();
    } catch (...) {
        ReportFailedGetter(what);
    }
    return fallback;
}

void AddEvaluated(AnalyticsParams& params, const Getters& getters) {
    // One allocation of the final size instead of a growth per added entry.
    params.Reserve(params.size() + getters.size());
    for (const auto& [name, getter] : getters) {
        // A name that is already present keeps its value, so an event's own parameter wins over a
        // getter of the same name, and among getters the list added first wins.
        if (!getter || params.Contains(name)) continue;
        // The answer goes straight into its entry; a getter that throws adds nothing.
        try {
            params.AppendAbsent(name, getter());
        } catch (...) {
            ReportFailedGetter(name);
        }
    }
}

std::optional<AnalyticsParams> Evaluate(const Getters& getters) {
    // No getters means no parameter set at all, which lets callers hand the adapters a null
    // pointer instead of an empty set.
    if (getters.empty()) return std::nullopt;
    AnalyticsParams params;
    AddEvaluated(params, getters);
    return params;
}

std::shared_ptr<IAnalyticsPlatform> Find(AnalyticPlatforms flag) {
    for (auto& [f, adapter] : S().adapters)
        if (f == flag) return adapter;
    return nullptr;
}

// Gives null when there is no Adjust adapter or when a factory supplied one without the
// attribution interface. The pointer does not own the adapter, which lives on through the adapter
// list, so use it at once and do not store it.
IAttributionPlatform* Attribution() {
    return dynamic_cast<IAttributionPlatform*>(Find(AnalyticPlatforms::Adjust).get());
}

std::shared_ptr<IAnalyticsPlatform> CreateBuiltIn(AnalyticPlatforms flag) {
    switch (flag) {
        case AnalyticPlatforms::Firebase: {
            auto service = AnalyticsServices::FirebaseAnalytics();
            // Firebase cannot work without its service, so the platform is dropped with a log
            // entry; PreInitialize skips a null adapter and carries on with the others.
            if (!service) {
                engine::Log::Error("[AnalyticsManager] no Firebase Analytics service registered: Firebase is left out");
                return nullptr;
            }
            return std::make_shared<FirebaseAnalyticsPlatform>(std::move(service));
        }
        case AnalyticPlatforms::Adjust:
            return std::make_shared<AdjustAnalyticsPlatform>(AnalyticsServices::FirebaseAnalytics(),
                                                             AnalyticsServices::FirebaseMessaging());
        case AnalyticPlatforms::Facebook: return std::make_shared<FacebookAnalyticsPlatform>();
        case AnalyticPlatforms::Engine: return std::make_shared<EngineAnalyticsPlatform>();
        case AnalyticPlatforms::Huawei: return std::make_shared<HuaweiAnalyticsPlatform>();
        default: return nullptr;
    }
}

// Calls or user data logged before the hub was ready and not replayed yet.
bool HasHeld(const State& s) { return !s.pool.Empty() || !s.notSetProperties.empty() || !s.notSetUserId.empty(); }

void RemoveAdapter(AnalyticPlatforms flag) {
    // Callers that loop over the adapters work on a copy, since erasing here would invalidate
    // iterators into this list.
    auto& a = S().adapters;
    a.erase(std::remove_if(a.begin(), a.end(), [flag](const auto& e) { return e.first == flag; }), a.end());
}

}  // namespace

// ---- Start-up

void AnalyticsManager::PreInitialize(AnalyticPlatforms allAnalytics, AnalyticPlatforms mainAnalytics) {
    auto& s = S();
    s.main = mainAnalytics;
    s.all = allAnalytics;
    // Adapters and default getters are rebuilt from nothing. The getters for purchases and ads are
    // kept, and the hook replaces those by name.
    s.adapters.clear();
    s.defaults.clear();
    for (auto flag : kAnalyticPlatformsOrder) {
        if (!HasFlag(s.all, flag)) continue;
        auto factory = R().factories.find(flag);
        // A registered, non-empty factory takes precedence over the built-in adapter for its flag.
        // If that factory returns null, the platform is left out and the built-in one is not
        // tried.
        auto adapter = factory != R().factories.end() && factory->second ? factory->second() : CreateBuiltIn(flag);
        if (adapter) s.adapters.emplace_back(flag, std::move(adapter));
    }
    AddDefaultParamsGetter("session_id", [] { return AnalyticsValue(SessionId()); });
    AddDefaultParamsGetter("is_paying_user", [] { return AnalyticsValue(std::int32_t{IsPayingUser() ? 1 : 0}); });
    // Needs the Adjust adapter to be in the list already, so it comes after the loop.
    HandAdjustTokens();
    // Runs last, so the hook finds the adapters created and can add defaults next to the two set
    // above, or replace them by name.
    if (R().hook) R().hook();
}

void AnalyticsManager::Initialize() {
    // A copy, because an adapter may answer inside its Initialize call and a failed one is then
    // erased from the real list during this loop.
    auto adapters = S().adapters;
    if (adapters.empty()) {
        engine::Log::Warning("[AnalyticsManager] Initialize without analytics platforms: events stay held");
        return;
    }
    // Shared by the callbacks, which may outlive this call. With three adapters it goes 3, 2, 1,
    // 0, and the answer that brings it to 0 opens the hub. An adapter that does not answer keeps
    // the hub closed and the events held.
    auto remaining = std::make_shared<std::size_t>(adapters.size());
    const std::uint64_t generation = R().generation.load();
    for (auto& [flag, adapter] : adapters) {
        auto answered = std::make_shared<bool>(false);
        adapter->Initialize([flag = flag, remaining, answered, generation](bool started) {
            // Each adapter counts once, however often it calls back, and an answer that arrives
            // after ResetState is ignored instead of opening the new state.
            if (*answered || generation != R().generation.load()) return;
            *answered = true;
            if (!started) {
                engine::Log::Error("[AnalyticsManager] {} did not start and is left out", AnalyticPlatformName(flag));
                // A failed adapter is removed but still counted below, so one platform that cannot
                // start does not block the others.
                RemoveAdapter(flag);
            }
            // The test for 0 comes first because the counter is unsigned and would wrap around if
            // lowered further.
            if (*remaining == 0 || --*remaining > 0) return;
            // Set before Replay, which returns at once while the hub is not initialized. OnInited
            // follows, after the backlog has been handed on.
            S().inited = true;
            Replay();
            OnInited();
        });
    }
}

bool AnalyticsManager::IsInited() { return S().inited; }

// ---- Registration

void AnalyticsManager::SetClientHook(std::function<void()> initializeClient) { R().hook = std::move(initializeClient); }
void AnalyticsManager::SetPlatformFactory(AnalyticPlatforms flag, PlatformFactory factory) {
    R().factories[flag] = std::move(factory);
}
void AnalyticsManager::AddDefaultParamsGetter(const std::string& name, ParamGetter getter) {
    SetGetter(S().defaults, name, std::move(getter));
}
void AnalyticsManager::AddPurchaseParamsGetter(const std::string& name, ParamGetter getter) {
    SetGetter(S().purchase, name, std::move(getter));
}
void AnalyticsManager::AddAdsParamsGetter(const std::string& name, ParamGetter getter) {
    SetGetter(S().ads, name, std::move(getter));
}
void AnalyticsManager::AddAdsRewardedParamsGetter(const std::string& name, ParamGetter getter) {
    SetGetter(S().adsRewarded, name, std::move(getter));
}
void AnalyticsManager::SetRevenueThresholdGetter(std::function<float()> g) { S().revenueThreshold = std::move(g); }
void AnalyticsManager::SetCpeNAllGetter(std::function<std::int32_t()> g) { S().cpeNAll = std::move(g); }
void AnalyticsManager::SetCpeInterRewardsEnabledChecker(std::function<bool()> g) {
    S().cpeInterRewardsEnabled = std::move(g);
}
void AnalyticsManager::SetCpeInterRewardsThreshold(std::function<float()> g) {
    S().cpeInterRewardsThreshold = std::move(g);
}
void AnalyticsManager::SetCountRewardsForLogMarketingEvent(std::function<std::int32_t()> g) {
    S().countRewardsForMarketing = std::move(g);
}
void AnalyticsManager::SetSessionIdGetter(std::function<std::string()> g) { S().sessionId = std::move(g); }
void AnalyticsManager::SetPlayerLevelGetter(std::function<std::int32_t()> g) { S().playerLevel = std::move(g); }
void AnalyticsManager::SetClassicGamesEndedGetter(std::function<std::int32_t()> g) {
    S().classicGamesEnded = std::move(g);
}
void AnalyticsManager::SetSendRestoreEvent(bool v) { S().sendRestore = v; }
void AnalyticsManager::SetSendBannerImpressionToFirebase(bool v) { S().sendBannerToFirebase = v; }
void AnalyticsManager::SetSendAdsPotentialToFirebase(bool v) { S().sendAdsPotentialToFirebase = v; }
void AnalyticsManager::SetSendInterstitialPotential(bool v) { S().sendInterstitialPotential = v; }
void AnalyticsManager::SetSendRewardedPotential(bool v) { S().sendRewardedPotential = v; }

// Maps event names to the tokens handed to the Adjust adapter. Names must match the event keys
// exactly, including those built in GameWin, such as "onboarding_game_5_end".
const std::map<std::string, std::string>& AnalyticsManager::AdjustTokens() {
    static const std::map<std::string, std::string> tokens = {
        {"cpe_n_all", "k3vb8q"},
        {"onboarding_game_2_end", "v9rk1s"},
        {"onboarding_game_5_end", "c4ut7e"},
        {"onboarding_game_10_end", "p0xd2r"},
        {"onboarding_game_15_end", "m7zc4w"},
        {"onboarding_game_20_end", "b5ne9t"},
        {"onboarding_game_25_end", "h2qa6y"},
        {"purchase", "z6wp3n"},
        {"purchase_recovery", "x1hg5a"},
    };
    return tokens;
}

void AnalyticsManager::HandAdjustTokens() {
    // Does nothing without an Adjust adapter. It runs both in PreInitialize and from the client
    // hook and passes the same table each time.
    if (auto* adjust = Attribution()) adjust->SetTokens(AdjustTokens());
}

AnalyticPlatforms AnalyticsManager::AllAnalytics() { return S().all; }
AnalyticPlatforms AnalyticsManager::MainAnalytics() { return S().main; }
std::string AnalyticsManager::SessionId() { return EvalOr(S().sessionId, "session_id", std::string()); }
std::int32_t AnalyticsManager::PlayerLevel() { return EvalOr(S().playerLevel, "level", 0); }
std::int32_t AnalyticsManager::ClassicGamesEnded() {
    return EvalOr(S().classicGamesEnded, "classic_games_ended", 0);
}
GameMode AnalyticsManager::GameMode() { return S().gameMode; }
void AnalyticsManager::SetGameMode(lm::GameMode mode) { S().gameMode = mode; }

// ---- Events

void AnalyticsManager::LogEvent(const std::string& eventKey) {
    LogEvent(eventKey, AnalyticsParams{}, S().main, false);
}
void AnalyticsManager::LogEvent(const std::string& eventKey, AnalyticsParams parameters, bool ignoreDefaults) {
    LogEvent(eventKey, std::move(parameters), S().main, ignoreDefaults);
}
void AnalyticsManager::LogEvent(const std::string& eventKey, AnalyticPlatforms analyticsEnum, bool ignoreDefaults) {
    LogEvent(eventKey, AnalyticsParams{}, analyticsEnum, ignoreDefaults);
}
void AnalyticsManager::LogEvent(const std::string& eventKey, AnalyticsParams parameters,
                                AnalyticPlatforms analyticsEnum, bool ignoreDefaults) {
    // The other LogEvent overloads fill in an empty parameter set, the main mask or the defaults
    // switch and end up here; the null pointer marks a repeatable event.
    Log(EventParams{eventKey, std::move(parameters), analyticsEnum, ignoreDefaults}, nullptr);
}

void AnalyticsManager::LogOnce(const std::string& eventKey) { LogOnce(eventKey, eventKey, AnalyticsParams{}); }
void AnalyticsManager::LogOnce(const std::string& prefsKey, const std::string& eventKey) {
    LogOnce(prefsKey, eventKey, AnalyticsParams{});
}
void AnalyticsManager::LogOnce(const std::string& prefsKey, const std::string& eventKey, AnalyticsParams parameters) {
    LogOnce(prefsKey, eventKey, std::move(parameters), S().main, false);
}
void AnalyticsManager::LogOnce(const std::string& prefsKey, AnalyticPlatforms analytics) {
    LogOnce(prefsKey, prefsKey, AnalyticsParams{}, analytics, false);
}
void AnalyticsManager::LogOnce(const std::string& prefsKey, const std::string& eventKey, AnalyticsParams parameters,
                               AnalyticPlatforms analytics, bool ignoreDefaults) {
    // The shorter LogOnce forms arrive here. The false means that the mark is stored without
    // forcing a save of the prefs.
    LogOnceMarked(prefsKey, eventKey, std::move(parameters), analytics, ignoreDefaults, false);
}

void AnalyticsManager::LogOnceMarked(const std::string& prefsKey, const std::string& eventKey,
                                     AnalyticsParams parameters, AnalyticPlatforms analytics, bool ignoreDefaults,
                                     bool flushMark) {
    // The prefs key covers earlier runs and completed sendings, the pending set covers events
    // still on their way in this run.
    if (PlayerPrefs::HasKey(prefsKey) || S().pendingOnce.count(prefsKey)) return;
    // Inserted before logging, because an adapter may take the event during the call below and its
    // callback then removes the key again. Inserting afterwards would leave a stale key behind.
    S().pendingOnce.insert(prefsKey);
    auto once = std::make_shared<OnceMark>(OnceMark{prefsKey, flushMark, false});
    Log(EventParams{eventKey, std::move(parameters), analytics, ignoreDefaults}, std::move(once));
}

void AnalyticsManager::Log(EventParams record, std::shared_ptr<OnceMark> once) {
    auto& s = S();
    if (s.inited) {
        // Anything still held goes out first, so that a new event does not overtake older ones.
        if (HasHeld(s)) Replay();
        Send(record, once);
        return;
    }
    // The name is copied before the record is moved into the lambda below, which leaves the
    // original without it.
    std::string what = record.EventName;
    std::function<void()> onDropped;
    // Handed to the pool for an event it drops: releasing the pending key lets the same once-only
    // event be logged again in this run.
    if (once) onDropped = [key = once->key] { S().pendingOnce.erase(key); };
    s.pool.Hold(std::move(what), [record = std::move(record), once] {
        // The captured record is const inside the lambda and Send adds default parameters to what
        // it gets, so it works on a copy.
        EventParams copy = record;
        Send(copy, once);
    }, std::move(onDropped));
}

void AnalyticsManager::Replay() {
    auto& s = S();
    if (!s.inited || !HasHeld(s)) return;
    // Held events go through Send, not Log, so they do not come back into this method. Their
    // default parameters are read now, at replay, so a count_coins default shows the balance of
    // this moment and not of the moment of logging.
    s.pool.Flush();
    // Taken out of the state before the loop. SetUserProperty passes them straight to the adapters
    // now that the hub is initialized, and HasHeld already reports them as gone.
    auto properties = std::move(s.notSetProperties);
    s.notSetProperties.clear();
    for (const auto& p : properties) SetUserProperty(p.Name, p.Property);
    if (!s.notSetUserId.empty()) {
        auto id = std::exchange(s.notSetUserId, std::string());
        SetUserId(id);
    }
}

void AnalyticsManager::Send(EventParams& record, const std::shared_ptr<OnceMark>& once) {
    auto& s = S();
    AnalyticsParams& parameters = record.Parameters;
    // Runs before the defaults are added, so the length check sees just the parameters the event
    // brought along.
    AnalyticsTools::ValidateParametersLength(parameters, PARAMETER_MAX_LENGTH);
    if (!record.IsIgnoreDefaultParams) AddEvaluated(parameters, s.defaults);

    // The adapters of the mask, in map order (there is one per platform at most).
    std::array<std::shared_ptr<IAnalyticsPlatform>, kAnalyticPlatformsOrder.size()> targets;
    // Adapters are gathered first, as shared pointers. They stay alive through the sending loop
    // even if the adapter list changes meanwhile, and the final count is known before the first
    // callback can run.
    std::size_t count = 0;
    for (auto flag : kAnalyticPlatformsOrder) {
        if (!HasFlag(record.AnalyticsEnum, flag)) continue;
        for (auto& [f, adapter] : s.adapters)
            if (f == flag && count < targets.size()) targets[count++] = adapter;
    }
    // A once-only event is marked when the last of its adapters has taken
    // it: one that still holds it when the run ends sends it next run.
    std::shared_ptr<std::vector<bool>> takenBy;
    std::uint64_t generation = 0;
    if (once) {
        // One entry per adapter that gets the event. With no adapter for the mask there is no
        // callback, so nothing is stored and the key stays pending for this run.
        takenBy = std::make_shared<std::vector<bool>>(count, false);
        generation = R().generation.load();
    }
    for (std::size_t i = 0; i < count; ++i) {
        IAnalyticsPlatform::TakenCallback taken;
        if (once) {
            taken = [once, takenBy, i, generation] {
                // Ignores repeated answers after completion and answers from before a ResetState,
                // which would otherwise write a key for a state that no longer exists.
                if (once->done || generation != R().generation.load()) return;
                (*takenBy)[i] = true;
                // With two adapters the first answer gives {true, false} and stops here; the
                // second gives {true, true} and stores the key.
                if (std::find(takenBy->begin(), takenBy->end(), false) != takenBy->end()) return;
                once->done = true;
                // The prefs key is written before the pending entry is erased, so the check in
                // LogOnceMarked finds one of the two throughout.
                PlayerPrefs::SetInt(once->key, 1);
                if (once->flush) PlayerPrefs::Save();
                S().pendingOnce.erase(once->key);
            };
        }
        // For a repeatable event the callback is an empty function, so there is nothing to report
        // back.
        targets[i]->LogEvent(record.EventName, parameters, std::move(taken));
    }
}

// ---- User identity and attribution

void AnalyticsManager::SetUserProperty(const std::string& name, const std::string& property) {
    auto& s = S();
    if (!s.inited) {
        // The last value of a name wins, in the order of the last writes.
        std::erase_if(s.notSetProperties, [&](const UserPropertyParams& p) { return p.Name == name; });
        // Writing a = 1, b = 2, a = 3 leaves b = 2 followed by a = 3.
        s.notSetProperties.push_back(UserPropertyParams{name, property});
        return;
    }
    // Loops over a copy of the list, so an adapter call that leads to a change of the list does
    // not disturb the loop.
    for (auto& [flag, adapter] : Adapters(s.adapters)) adapter->SetUserProperty(name, property);
}

void AnalyticsManager::SetUserId(const std::string& userId) {
    auto& s = S();
    if (!s.inited) {
        // A later id replaces an earlier one. Empty text also stands for "nothing held", so an
        // empty id set before the start is not replayed.
        s.notSetUserId = userId;
        return;
    }
    for (auto& [flag, adapter] : Adapters(s.adapters)) adapter->SetUserId(userId);
}

// Looks for the id in a fixed order: the stored one, then the attribution service's, then a new
// random one. Whichever is found first is stored, so the id stays stable between calls; once a
// random id is stored, an attribution id that becomes available later is not used.
std::string AnalyticsManager::GetUserId() {
    auto stored = PlayerPrefsData::AnalyticsUserId();
    if (!stored.empty()) return stored;
    if (auto* adjust = Attribution()) {
        auto adid = adjust->GetUserId();
        if (!adid.empty()) {
            PlayerPrefsData::SetAnalyticsUserId(adid);
            return adid;
        }
    }
    auto guid = engine::Random::Guid();
    PlayerPrefsData::SetAnalyticsUserId(guid);
    return guid;
}

void AnalyticsManager::GetAttributionData(std::function<void(std::optional<AttributionData>)> callback) {
    const auto stored = PlayerPrefsData::AttributionData();
    if (!stored.empty()) {
        // Stored text that does not parse is passed over, and the adapter is asked as if nothing
        // were stored.
        if (auto record = AttributionData::Parse(stored)) {
            if (callback) callback(record);
            return;
        }
    }
    auto* adjust = Attribution();
    // Without an attribution adapter the method ends here and the callback is not called, so
    // callers must not wait for it.
    if (!adjust) return;
    adjust->GetAttributionData([callback = std::move(callback)](std::optional<AttributionData> answer) {
        // Just a real answer is stored; an empty one reaches the callback but leaves the next call
        // free to ask again.
        if (answer) PlayerPrefsData::SetAttributionData(answer->ToString());
        if (callback) callback(std::move(answer));
    });
}

void AnalyticsManager::FogetMe() {
    for (auto& [flag, adapter] : Adapters(S().adapters)) adapter->FogetMe();
}

// ---- Purchases and ads

void AnalyticsManager::SendPurchase(const KolbrinProduct& product) {
    // Set before sending, so events from here on that carry the defaults report is_paying_user as
    // 1.
    SetIsPayingUser(true);
    // Evaluated once, so the adapters receive the same values. They get a pointer to this local,
    // which is valid during the call alone.
    auto additional = Evaluate(S().purchase);
    // Every adapter gets the purchase; one that is not ready holds it.
    for (auto& [flag, adapter] : Adapters(S().adapters))
        adapter->SendPurchaseEvent(product, additional ? &*additional : nullptr);
    // No getter, a failed one, or a threshold of 0 or less switches this event off. The price goes
    // out unconverted, with its own currency code beside it.
    if (auto threshold = Eval(S().revenueThreshold, "revenue_threshold"); threshold && *threshold > 0.0f) {
        LogEvent("revenue_threshold",
                 AnalyticsParams{{"value", static_cast<float>(product.ProductMetadata.localizedPrice)},
                                 {"currency", product.ProductMetadata.isoCurrencyCode},
                                 {"threshold", *threshold}},
                 S().main, true);
    }
}

void AnalyticsManager::SendRestore() {
    SetIsPayingUser(true);
    // The paying mark above is set whether or not the restore event is switched on. Adjust is
    // added to the main mask here.
    if (S().sendRestore) LogEvent("purchase_recovery", S().main | AnalyticPlatforms::Adjust, false);
}

void AnalyticsManager::SendRewardedImpressionTracked(const std::shared_ptr<AdInfo>& adInfo,
                                                     const std::string& placement) {
    TrackImpression(AdType::Rewarded, adInfo, placement);
}
void AnalyticsManager::SendInterstitialImpressionTracked(const std::shared_ptr<AdInfo>& adInfo,
                                                         const std::string& placement) {
    TrackImpression(AdType::Interstitial, adInfo, placement);
}
void AnalyticsManager::SendBannerImpressionTracked(const std::shared_ptr<AdInfo>& adInfo) {
    TrackImpression(AdType::Banner, adInfo, std::string());
}

void AnalyticsManager::TrackImpression(AdType adType, const std::shared_ptr<AdInfo>& adInfo,
                                       const std::string& placement) {
    if (!adInfo) return;
    // In the caller's record, which later holders read too.
    if (adInfo->Revenue() < 0.0) adInfo->SetRevenue(0.0);
    // Possibly an ad network's thread: take a copy of the record here and do
    // everything else on the main thread.
    auto record = std::make_shared<AdInfo>(*adInfo);
    // Read at the time of the call, so an impression posted just before ResetState is dropped when
    // its turn comes on the main thread.
    const std::uint64_t generation = R().generation.load();
    engine::MainThreadQueue::Post([adType, record, placement, generation] {
        if (generation != R().generation.load()) return;
        auto additional = Evaluate(S().ads);
        if (adType == AdType::Rewarded && !S().adsRewarded.empty()) {
            // Without general ad getters there is no parameter set yet, so one is created to take
            // the rewarded ones. Where both lists use a name, the general value stays.
            if (!additional) additional.emplace();
            AddEvaluated(*additional, S().adsRewarded);
        }
        const AnalyticsParams* extra = additional ? &*additional : nullptr;
        for (auto& [flag, adapter] : Adapters(S().adapters)) {
            switch (adType) {
                case AdType::Rewarded: adapter->SendAdRewardedImpression(*record, placement, extra); break;
                case AdType::Interstitial: adapter->SendAdInterstitialImpression(*record, placement, extra); break;
                case AdType::Banner:
                    // This break leaves the switch, not the loop: Firebase alone misses the
                    // banner, the other adapters still get it, and its revenue is still counted
                    // below.
                    if (flag == AnalyticPlatforms::Firebase && !S().sendBannerToFirebase) break;
                    adapter->SendAdBannerImpression(*record, extra);
                    break;
            }
        }
        // Comes after the adapters, so a threshold event follows the impression that caused it.
        OnImpression(adType, *record);
    });
}

void AnalyticsManager::OnImpression(AdType adType, const AdInfo& adInfo) {
    auto& s = S();
    if (adInfo.Revenue() < 0.0) return;
    // Banners count towards this sum too. It lives in the prefs, so it carries on across runs
    // until the threshold resets it.
    SetImpressionRevenueSum(ImpressionRevenueSum() + static_cast<float>(adInfo.Revenue()));

    // Counts interstitial and rewarded ads, and just while the checker answers true; a missing or
    // failing checker counts as false.
    if (adType != AdType::Banner && Eval(s.cpeInterRewardsEnabled, "cpe_inter_rewards_enabled").value_or(false)) {
        const auto counter = ImpressionCounter() + 1;
        SetImpressionCounter(counter);
        auto threshold = Eval(s.cpeInterRewardsThreshold, "cpe_inter_rewards_threshold");
        // The threshold is a float and need not be whole: with 2.5 the counter passes 1 and 2,
        // sends the event at 3 and starts again from 0.
        if (threshold && *threshold <= static_cast<float>(counter)) {
            LogEvent("cpe_n_inters_and_rews", AnalyticsParams{{"threshold", *threshold}, {"value", counter}}, s.main,
                     true);
            SetImpressionCounter(0);
        }
    }

    if (auto threshold = Eval(s.revenueThreshold, "revenue_threshold"); threshold && *threshold > 0.0f) {
        const float sum = ImpressionRevenueSum();
        // With a threshold of 0.5, a sum of 0.45 and an impression worth 0.06, both events report
        // about 0.51. The sum then restarts at 0, and the excess of 0.01 is not carried over.
        if (sum >= *threshold) {
            LogEvent("ads_revenue_threshold",
                     AnalyticsParams{{"threshold", *threshold}, {"value", sum}, {"currency", "USD"}}, s.main, true);
            LogEvent("revenue_threshold",
                     AnalyticsParams{{"value", sum}, {"currency", "USD"}, {"threshold", *threshold}}, s.main, true);
            SetImpressionRevenueSum(0.0f);
        }
    }

    if (adType == AdType::Rewarded) {
        const auto count = RewardsWatchedCount() + 1;
        SetRewardsWatchedCount(count);
        auto marketing = Eval(s.countRewardsForMarketing, "count_rewards_for_marketing");
        // The count rises by one per rewarded ad and is not reset here, so equality matches a
        // given number once: with 5, the fifth ad sends and the sixth does not. LogOnce covers the
        // case where the configured number is raised later.
        if (marketing && *marketing == count) {
            LogOnce("n_reward_completed", "n_reward_completed",
                    AnalyticsParams{{"n_reward_completed", count}, {"session_id", SessionId()}},
                    AnalyticPlatforms::Adjust, true);
        }
    }
}

void AnalyticsManager::SendCPEnAll(std::int32_t completedLevelsCount) {
    auto& s = S();
    if (!s.cpeNAll) {
        engine::Log::Error("[AnalyticsManager] Set _cpeNAll in InitializeClient");
        return;
    }
    // Checked ahead of the getter, so after the event has gone out the remote value is no longer
    // asked for.
    if (PlayerPrefs::HasKey(kCpeNAllKey)) return;
    auto remote = Eval(s.cpeNAll, kCpeNAllKey);
    // The level must equal the remote value: with 12, winning level 12 sends the event, while 11
    // and 13 do not.
    if (!remote || completedLevelsCount != *remote) return;
    // One key serves as prefs key and event name. The final true saves the prefs as soon as the
    // event is taken, so the mark does not depend on a later save.
    LogOnceMarked(kCpeNAllKey, kCpeNAllKey, AnalyticsParams{{"triggering_level", completedLevelsCount}},
                  s.main | AnalyticPlatforms::Adjust, false, true);
}

void AnalyticsManager::SendInterstitialPotential(const std::string& placement, AdState adState) {
    auto& s = S();
    if (!s.sendInterstitialPotential) return;
    AnalyticsParams params{
        {"session_id", SessionId()}, {"placement", placement}, {"type", engine::EnumNameString(adState)}};
    // Session, placement and type are already in the set, so ad getters with those names are
    // skipped. The event is logged without defaults, which is why session_id is given by hand.
    AddEvaluated(params, s.ads);
    // Clears the Firebase bit when that switch is off: Firebase | Facebook (5) becomes Facebook
    // (4). A main mask of Firebase alone becomes 0, which matches no adapter.
    const auto mask = s.sendAdsPotentialToFirebase ? s.main : s.main & ~AnalyticPlatforms::Firebase;
    LogEvent("ads_interstitial_potential", std::move(params), mask, true);
}

void AnalyticsManager::SendRewardedPotential(const std::string& placement, AdState adState) {
    auto& s = S();
    if (!s.sendRewardedPotential) return;
    AnalyticsParams params{
        {"session_id", SessionId()}, {"placement", placement}, {"type", engine::EnumNameString(adState)}};
    AddEvaluated(params, s.ads);
    // Added after the general ad getters, so those win where a name appears in both lists, as in
    // TrackImpression.
    AddEvaluated(params, s.adsRewarded);
    const auto mask = s.sendAdsPotentialToFirebase ? s.main : s.main & ~AnalyticPlatforms::Firebase;
    LogEvent("ads_rewarded_potential", std::move(params), mask, true);
}

// ---- Stored values

bool AnalyticsManager::IsPayingUser() { return S().payingUser->Value(); }
void AnalyticsManager::SetIsPayingUser(bool value) { S().payingUser->Set(value); }
std::int32_t AnalyticsManager::RewardsWatchedCount() { return PlayerPrefs::GetInt(kRewardsWatchedKey, 0); }
void AnalyticsManager::SetRewardsWatchedCount(std::int32_t v) { PlayerPrefs::SetInt(kRewardsWatchedKey, v); }
float AnalyticsManager::ImpressionRevenueSum() { return PlayerPrefs::GetFloat(kRevenueSumKey, 0.0f); }
void AnalyticsManager::SetImpressionRevenueSum(float v) { PlayerPrefs::SetFloat(kRevenueSumKey, v); }
std::int32_t AnalyticsManager::ImpressionCounter() { return PlayerPrefs::GetInt(kImpressionCounterKey, 0); }
void AnalyticsManager::SetImpressionCounter(std::int32_t v) { PlayerPrefs::SetInt(kImpressionCounterKey, v); }
float AnalyticsManager::ImpressionCounterSum() { return PlayerPrefs::GetFloat(kImpressionCounterSumKey, 0.0f); }
void AnalyticsManager::SetImpressionCounterSum(float v) { PlayerPrefs::SetFloat(kImpressionCounterSumKey, v); }
float AnalyticsManager::ImpressionRevenueSumSteps() { return PlayerPrefs::GetFloat(kRevenueSumStepsKey, 0.0f); }
// Unlike the setters above, the two step setters save the prefs at once.
void AnalyticsManager::SetImpressionRevenueSumSteps(float v) {
    PlayerPrefs::SetFloat(kRevenueSumStepsKey, v);
    PlayerPrefs::Save();
}
std::int32_t AnalyticsManager::ImpressionRevenueSteps() { return PlayerPrefs::GetInt(kRevenueStepsKey, 0); }
void AnalyticsManager::SetImpressionRevenueSteps(std::int32_t v) {
    PlayerPrefs::SetInt(kRevenueStepsKey, v);
    PlayerPrefs::Save();
}

// ---- Text tools

std::vector<std::string> AnalyticsManager::TrimString(const std::string& s, std::size_t maxStringLength) {
    return AnalyticsTools::Split(s, maxStringLength);
}

// Builds a readable text with unquoted names and values: entries a and b with the texts x and y
// give "{ a: x, b: y}". A null pointer and an empty set both give "{ }".
std::string AnalyticsManager::DictionaryToJsonString(const AnalyticsParams* dictionary) {
    std::string out = "{ ";
    if (dictionary) {
        bool first = true;
        for (const auto& [name, value] : *dictionary) {
            if (!first) out += ", ";
            first = false;
            out += name + ": " + ToText(value);
        }
    }
    return out + "}";
}

// ---- Inspection and restart

std::shared_ptr<IAnalyticsPlatform> AnalyticsManager::Platform(AnalyticPlatforms flag) { return Find(flag); }
// Counts the calls in the pool alone; held user properties and a held user id are not included.
std::size_t AnalyticsManager::HeldEventCount() { return S().pool.Size(); }

void AnalyticsManager::ResetState() {
    // Raised before the state is replaced, so callbacks and posted impressions of the old state
    // see a different generation and stop. The hook and the factories are kept for the next
    // PreInitialize.
    ++R().generation;
    S() = State{};
}

}  // namespace lm
