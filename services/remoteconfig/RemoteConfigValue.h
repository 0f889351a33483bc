#pragma once
// One remote-configuration key: its local default, its name on the service, an
// optional validator and whether an empty remote text is acceptable. Every
// typed read answers the remote value when it may be used and passes the
// value's checks, and the default otherwise. Nothing is cached: each read asks
// the native getters again.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "services/remoteconfig/IRemoteConfigValue.h"
#include "services/remoteconfig/IRemoteNativeWrapper.h"

namespace lm {

// One native reading of a remote value: absent on the service, present, or
// present but not readable as the asked type.
template <typename V>
struct RemoteRead {
    enum class State { Absent, Present, Unreadable };
    State state = State::Absent;
    V value{};

    static RemoteRead Absent() { return {}; }
    static RemoteRead Of(V v) { return {State::Present, std::move(v)}; }
    static RemoteRead Unreadable() { return {State::Unreadable, V{}}; }
    bool IsPresent() const { return state == State::Present; }
    bool IsUnreadable() const { return state == State::Unreadable; }
};

class RemoteConfigValue : public IRemoteConfigValue, public IRemoteNativeWrapper {
public:
    using Validator = std::function<bool(const RemoteConfigValue&)>;
    using IntGetter = std::function<RemoteRead<std::int64_t>()>;
    using FloatGetter = std::function<RemoteRead<double>()>;
    using StringGetter = std::function<RemoteRead<std::string>()>;

    RemoteConfigValue(RemoteDefault defaultValue, std::string key, Validator customValidation = {},
                      bool couldBeEmptyString = false);

    const RemoteDefault& DefaultValue() const override { return _defaultValue; }
    const std::string& Key() const { return _key; }
    void SetKey(std::string key) { _key = std::move(key); }
    bool IsSetNative() const { return _isSetNative; }
    bool IsInt() const { return _isInt; }
    bool IsFloat() const { return _isFloat; }
    bool IsString() const { return _isString; }
    bool IsCouldBeEmpty() const { return _isCouldBeEmpty; }

    // Reading through another type than the default's throws std::logic_error.
    std::int32_t GetInt(bool isDefault) const override;
    float GetFloat(bool isDefault) const override;
    std::string GetString(bool isDefault) const override;

    double GetRemoteDouble() const override;
    std::int64_t GetRemoteLong() const override;
    std::string GetRemoteString() const override;

    void InitializeNative(IntGetter intGetter, FloatGetter floatGetter, StringGetter stringGetter);

    // Whether the remote value may be used: readable, in the range of the key's
    // type, not an empty text unless allowed, and accepted by the validator.
    bool IsRemoteValid() const;
    // Whether the valid remote value equals the default.
    bool IsDefault() const;

private:
    void RequireType(bool isType, const char* typeName) const;

    RemoteDefault _defaultValue;
    std::string _key;
    bool _isSetNative = false;
    IntGetter _intGetter;
    FloatGetter _floatGetter;
    StringGetter _stringGetter;
    bool _isCouldBeEmpty = false;
    bool _isString = false;
    bool _isInt = false;
    bool _isFloat = false;
    Validator _customValidation;
};

}  // namespace lm
