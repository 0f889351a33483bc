/*
 * Passes each keyed call to the one platform object that Initialize creates for T, and raises the
 * shared platform events again as its own. Readiness joins two things: T's own platform object and
 * lifecycle flags common to the whole process, so the flags may already be true when a second
 * enumeration is initialised. The local getters prefer an override saved on the device and
 * otherwise answer as the plain getters do.
 */
#pragma once
// Remote configuration over one key enumeration T: a static facade with typed
// getters that answer the local defaults until this run's fetch, or the cached
// values of an earlier run, have been activated. Every getter and setter
// throws std::runtime_error before initialisation.
//
//   RemoteConfigManager<RemoteKey>::OnFetchComplete.Connect(handler);
//   RemoteConfigManager<RemoteKey>::Initialize(RemoteInfo::defaults());
//   ... wait until IsInitialized() ...
//   int cost = RemoteConfigManager<RemoteKey>::GetInt(RemoteKey::hint_cost);

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>

#include <fmt/format.h>

#include "engine/core/Event.h"
#include "engine/core/NamedEnum.h"
#include "services/remoteconfig/ARemoteConfigPlatform.h"
#include "services/remoteconfig/IRemoteDefaultValues.h"
#include "services/remoteconfig/backend/FirebaseRemoteConfigPlatform.h"
#include "services/remoteconfig/backend/RemoteConfigServices.h"

namespace lm {

namespace remote_config_detail {
// The class name of a type without namespaces or template arguments.
std::string ShortTypeName(const std::type_info& type);
}  // namespace remote_config_detail

template <typename T>
class RemoteConfigManager {
    using Shared = ARemoteConfigPlatform<>;

public:
    using Defaults = std::map<T, RemoteConfigValue>;

    RemoteConfigManager() = delete;

    // Relayed from the shared platform state; OnCacheActivate is not relayed.
    static inline engine::Event<bool> OnInitializeComplete;
    static inline engine::Event<bool> OnSetDefaultValues;
    // The source is shared by every enumeration, so once connected this is also raised when
    // another enumeration's platform changes the outcome.
    static inline engine::Event<bool> OnFetchComplete;

    // Creates the device back end over the registered service (see
    // RemoteConfigServices), hands it the table and subscribes the relays.
    // Throws std::logic_error when no service is registered.
    static void Initialize(Defaults defaults) {
        // Checked before anything is replaced: when this throws, the platform and relays of an
        // earlier call stay in place.
        auto service = RemoteConfigServices::Service();
        if (!service)
            throw std::logic_error("[RemoteConfigManager] Initialize without a remote-config service registered");
        // On a repeated call the assignment destroys the previous platform, so a reference
        // obtained from Require must not be kept across Initialize.
        _platform = std::make_unique<FirebaseRemoteConfigPlatform<T>>(std::move(service),
                                                                       RemoteConfigServices::Startup());
        _platform->Initialize(std::move(defaults));
        // The relays are connected after the platform's Initialize has returned, so an event
        // raised inside that call reaches only those connected to Shared directly. Code that
        // starts late should read the state as well as listen.
        _relayInitialize = Shared::OnInitializeComplete.Connect([](bool v) { OnInitializeComplete(v); });
        _relayFetch = Shared::OnFetchComplete.Connect([](bool v) { OnFetchComplete(v); });
        _relaySetDefaults = Shared::OnSetDefaultValues.Connect([](bool v) { OnSetDefaultValues(v); });
    }
    // Defaults() returns the table by value, so the holder need not outlive the call.
    static void Initialize(const IRemoteDefaultValues<T>& holder) { Initialize(holder.Defaults()); }

    // The pointer is tested first because another enumeration may have set the shared flag;
    // without that test Require would dereference null.
    static bool IsInitialized() { return _platform && Shared::IsInitialized(); }
    static bool FetchedAndActivated() { return _platform && Shared::FetchedAndActivated(); }
    static bool SettedCacheValues() { return _platform && Shared::SettedCacheValues(); }
    static bool SettedDefaultValues() { return _platform && Shared::SettedDefaultValues(); }

    // With a default of 50 and an accepted remote value of 80, this gives 50 until remote values
    // may be used and 80 afterwards; isDefault true keeps it at 50. A key missing from the table
    // makes the platform's Value throw std::out_of_range.
    static std::int32_t GetInt(T key, bool isDefault = false) {
        return Require("[RemoteConfigManager] Not initialized on try get int by key {0}", key).GetInt(key, isDefault);
    }
    static std::string GetString(T key, bool isDefault = false) {
        return Require("[RemoteConfigManager] Not initialized on try get string by key {0}", key)
            .GetString(key, isDefault);
    }
    static float GetFloat(T key, bool isDefault = false) {
        return Require("[RemoteConfigManager] Not initialized on try get float by key {0}", key)
            .GetFloat(key, isDefault);
    }
    static bool GetBool(T key, bool isDefault = false) {
        return Require("[RemoteConfigManager] Not initialized on try get bool by key {0}", key).GetBool(key, isDefault);
    }
    template <typename C>
    static std::optional<C> GetClass(T key, bool isDefault = false) {
        // Checked here rather than through Require, whose message has room for the key only, while
        // this one also names the class.
        if (!IsInitialized())
            throw std::runtime_error(fmt::format("[RemoteConfigManager] Not initialized on try get class {0} by key {1}",
                                                 remote_config_detail::ShortTypeName(typeid(C)),
                                                 engine::EnumName(key)));
        // The template keyword is required because the type of _platform depends on T.
        return _platform->template GetClass<C>(key, isDefault);
    }

    // A saved override wins even over a value fetched later; without one the answer is that of
    // GetInt(key, false).
    static std::int32_t GetLocalInt(T key) {
        return Require("[RemoteConfigManager] Not initialized on try get local int by key {0}", key).GetLocalInt(key);
    }
    // Writes only the override, so GetInt keeps answering from the configuration.
    static void SetLocalInt(T key, std::int32_t value) {
        Require("[RemoteConfigManager] Not initialized on try set local int by key {0}", key).SetLocalInt(key, value);
    }
    // Overrides of all types share one preference name per key. A saved integer reads as true only
    // when it is 1, so SetLocalInt with 2 makes this false.
    static bool GetLocalBool(T key) {
        return Require("[RemoteConfigManager] Not initialized on try get local bool by key {0}", key)
            .GetLocalBool(key);
    }
    static void SetLocalBool(T key, bool value) {
        Require("[RemoteConfigManager] Not initialized on try set local bool by key {0}", key)
            .SetLocalBool(key, value);
    }
    static std::string GetLocalString(T key) {
        return Require("[RemoteConfigManager] Not initialized on try get local string by key {0}", key)
            .GetLocalString(key);
    }
    static void SetLocalString(T key, const std::string& value) {
        Require("[RemoteConfigManager] Not initialized on try set local string by key {0}", key)
            .SetLocalString(key, value);
    }
    // Tells whether an override is saved, even one equal to the default.
    static bool HasLocalKey(T key) {
        return Require("[RemoteConfigManager] Not initialized on try check has local key {0}", key).HasLocalKey(key);
    }
    // Freezes the value in use at the time of the call. If the default 50 is saved before
    // activation and 80 is activated later, GetLocalInt still gives 50; further calls change
    // nothing.
    static void SaveIfNotSavedInt(T key) {
        Require("[RemoteConfigManager] Not initialized on try save inf not saved int by key {0}", key)
            .SaveIfNotSavedInt(key);
    }
    // The test is for the key's presence, so a saved empty text counts as saved and is not
    // replaced.
    static void SaveIfNotSavedString(T key) {
        Require("[RemoteConfigManager] Not initialized on try save inf not saved string by key {0}", key)
            .SaveIfNotSavedString(key);
    }

private:
    // The common gate of the keyed calls other than GetClass. The format type allows one argument,
    // the key's name, and the text is built only when the call fails.
    static ARemoteConfigPlatform<T>& Require(fmt::format_string<std::string_view> message, T key) {
        if (!IsInitialized()) throw std::runtime_error(fmt::format(message, engine::EnumName(key)));
        return *_platform;
    }

    // Null until Initialize succeeds in creating it; held by its base type, so the back end's
    // overrides are reached through virtual calls.
    static inline std::unique_ptr<ARemoteConfigPlatform<T>> _platform;
    static inline engine::Connection _relayInitialize;
    static inline engine::Connection _relayFetch;
    static inline engine::Connection _relaySetDefaults;
};

}  // namespace lm
