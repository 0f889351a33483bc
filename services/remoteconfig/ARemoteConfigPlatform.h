#pragma once
// The family of remote-config platforms.
//
// ARemoteConfigPlatform<> holds the lifecycle state, shared by every platform
// object of every key enumeration (one copy per process): initialised, local
// defaults usable, cached values of an earlier run activated, and the outcome
// of this run's fetch, each with its event raised when it changes.
//
// ARemoteConfigPlatform<T> holds one key table over the enumeration T and
// implements the typed getters, the rule of when remote values may be used,
// and the local overrides kept in player prefs under "remote_" + key name.
// The back ends plug in the native getters and drive the state.

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/NamedEnum.h"
#include "engine/prefs/PlayerPrefs.h"
#include "services/remoteconfig/RemoteConfigValue.h"
#include "services/remoteconfig/RemoteValueValidators.h"

namespace lm {

template <typename T = void>
class ARemoteConfigPlatform;

// The shared lifecycle state. Main thread only.
template <>
class ARemoteConfigPlatform<void> {
public:
    virtual ~ARemoteConfigPlatform() = default;

    static bool IsInitialized() { return _isInitialized; }
    // Unset reads as false.
    static bool FetchedAndActivated() { return _fetchedAndActivated.value_or(false); }
    static std::optional<bool> FetchOutcome() { return _fetchedAndActivated; }
    static bool SettedDefaultValues() { return _settedDefaultValues; }
    static bool SettedCacheValues() { return _settedCacheValues; }

    static inline engine::Event<bool> OnInitializeComplete;
    static inline engine::Event<bool> OnSetDefaultValues;
    static inline engine::Event<bool> OnFetchComplete;
    static inline engine::Event<bool> OnCacheActivate;

protected:
    // Each setter raises its event when the value changes.
    static void SetIsInitialized(bool value);
    static void SetSettedDefaultValues(bool value);
    static void SetSettedCacheValues(bool value);
    // Raises OnFetchComplete when the outcome was unset or held the other value.
    static void SetFetchedAndActivated(bool value);

    // Raise an event without touching the state.
    static void CallInitializeCompleted(bool value) { OnInitializeComplete(value); }
    static void CallSetDefaultsCompleted(bool value) { OnSetDefaultValues(value); }
    static void CallFetchCompleted(bool value) { OnFetchComplete(value); }
    static void CallCacheActivate(bool value) { OnCacheActivate(value); }

private:
    static inline bool _isInitialized = false;
    static inline std::optional<bool> _fetchedAndActivated;
    static inline bool _settedDefaultValues = false;
    static inline bool _settedCacheValues = false;
};

template <typename T>
class ARemoteConfigPlatform : public ARemoteConfigPlatform<void> {
    static_assert(engine::NamedEnum<T>, "remote keys are a named enumeration (LM_ENUM_NAMES)");

public:
    using Defaults = std::map<T, RemoteConfigValue>;

    virtual void Initialize(Defaults defaults) {
        _defaults = DefaultValidation(std::move(defaults));
        ConnectNativeRemoteGetters();
    }

    // The member's name always wins over the key text a table declares.
    virtual Defaults DefaultValidation(Defaults defaults) {
        for (auto& [key, value] : defaults) {
            const std::string name = engine::EnumNameString(key);
            if (value.Key() != name) value.SetKey(name);
        }
        return defaults;
    }

    virtual void ConnectNativeRemoteGetters() = 0;

    virtual std::int32_t GetInt(T key, bool isDefault) { return Value(key).GetInt(UseDefault(isDefault)); }
    virtual std::string GetString(T key, bool isDefault) { return Value(key).GetString(UseDefault(isDefault)); }
    virtual float GetFloat(T key, bool isDefault) { return Value(key).GetFloat(UseDefault(isDefault)); }
    // Only the integer 1 is true.
    virtual bool GetBool(T key, bool isDefault) { return GetInt(key, isDefault) == 1; }

    // The key's text as JSON converted to C; the default text when the remote
    // text does not convert; no value when neither does.
    template <typename C>
    std::optional<C> GetClass(T key, bool isDefault) {
        if (auto parsed = RemoteValueValidators::ParseJsonAs<C>(GetString(key, isDefault))) return parsed;
        return RemoteValueValidators::ParseJsonAs<C>(Value(key).GetString(true));
    }

    virtual std::int32_t GetLocalInt(T key) {
        const auto name = LocalKey(key);
        return engine::PlayerPrefs::HasKey(name) ? engine::PlayerPrefs::GetInt(name) : GetInt(key, false);
    }
    virtual void SetLocalInt(T key, std::int32_t value) { engine::PlayerPrefs::SetInt(LocalKey(key), value); }
    virtual bool GetLocalBool(T key) {
        const auto name = LocalKey(key);
        return engine::PlayerPrefs::HasKey(name) ? engine::PlayerPrefs::GetInt(name) == 1 : GetBool(key, false);
    }
    virtual void SetLocalBool(T key, bool value) { engine::PlayerPrefs::SetInt(LocalKey(key), value ? 1 : 0); }
    virtual std::string GetLocalString(T key) {
        const auto name = LocalKey(key);
        return engine::PlayerPrefs::HasKey(name) ? engine::PlayerPrefs::GetString(name) : GetString(key, false);
    }
    virtual void SetLocalString(T key, const std::string& value) {
        engine::PlayerPrefs::SetString(LocalKey(key), value);
    }
    virtual bool HasLocalKey(T key) { return engine::PlayerPrefs::HasKey(LocalKey(key)); }
    virtual void SaveIfNotSavedInt(T key) {
        if (!HasLocalKey(key)) SetLocalInt(key, GetInt(key, false));
    }
    virtual void SaveIfNotSavedString(T key) {
        if (!HasLocalKey(key)) SetLocalString(key, GetString(key, false));
    }

    // The preference name of a key's local override.
    static std::string LocalKey(T key) { return "remote_" + engine::EnumNameString(key); }

    const Defaults& Table() const { return _defaults; }

protected:
    // Remote values are used once this run's fetch was activated, or once the
    // cached values of an earlier run were activated; never before.
    static bool UseDefault(bool isDefault) {
        if (FetchedAndActivated()) return isDefault;
        return isDefault || !SettedCacheValues();
    }

    RemoteConfigValue& Value(T key) {
        auto it = _defaults.find(key);
        if (it == _defaults.end())
            throw std::out_of_range("[RemoteConfig] no declaration for key " + engine::EnumNameString(key));
        return it->second;
    }

    Defaults _defaults;
};

}  // namespace lm
