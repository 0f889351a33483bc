/*
 * Decides on each read whether a key answers with its remote reading or its local default. The
 * typed getters check the key's type, ask IsRemoteValid, and then fetch through the GetRemote
 * methods, which fall back to the default when the key is absent. The validator receives this same
 * object, so it must read through the GetRemote methods: GetInt(false) inside it would call
 * IsRemoteValid again and recurse without end.
 */
#include "services/remoteconfig/RemoteConfigValue.h"

#include <cmath>
#include <exception>
#include <limits>
#include <stdexcept>

#include <fmt/format.h>

namespace lm {
namespace {

// Keeps the later cast in GetInt lossless: 2147483647 passes, 2147483648 does not.
bool FitsInt32(std::int64_t v) {
    return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
}

// Rejects NaN, infinities and doubles beyond float's range, such as 1e39, before GetFloat narrows
// them.
bool FitsFloat(double v) {
    return std::isfinite(v) && std::fabs(v) <= static_cast<double>(std::numeric_limits<float>::max());
}

}  // namespace

RemoteConfigValue::RemoteConfigValue(RemoteDefault defaultValue, std::string key, Validator customValidation,
                                     bool couldBeEmptyString)
    : _defaultValue(std::move(defaultValue)), _key(std::move(key)), _customValidation(std::move(customValidation)) {
    _isString = std::holds_alternative<std::string>(_defaultValue);
    _isInt = std::holds_alternative<std::int32_t>(_defaultValue);
    _isFloat = std::holds_alternative<float>(_defaultValue);
    // An empty default makes empty remote text acceptable even without the flag. _isString must be
    // set and tested first, as std::get throws on another alternative.
    _isCouldBeEmpty = _isString && (couldBeEmptyString || std::get<std::string>(_defaultValue).empty());
}

void RemoteConfigValue::RequireType(bool isType, const char* typeName) const {
    if (!isType) throw std::logic_error(fmt::format("[RemoteConfigValue] key {} is not of type {}", _key, typeName));
}

std::int32_t RemoteConfigValue::GetInt(bool isDefault) const {
    RequireType(_isInt, "int");
    // A valid remote integer fits 32 bits: the validity test rejects any other.
    if (!isDefault && IsRemoteValid()) return static_cast<std::int32_t>(GetRemoteLong());
    return std::get<std::int32_t>(_defaultValue);
}

float RemoteConfigValue::GetFloat(bool isDefault) const {
    RequireType(_isFloat, "float");
    if (!isDefault && IsRemoteValid()) return static_cast<float>(GetRemoteDouble());
    return std::get<float>(_defaultValue);
}

std::string RemoteConfigValue::GetString(bool isDefault) const {
    RequireType(_isString, "string");
    if (!isDefault && IsRemoteValid()) return GetRemoteString();
    return std::get<std::string>(_defaultValue);
}

std::int64_t RemoteConfigValue::GetRemoteLong() const {
    if (_intGetter) {
        auto read = _intGetter();
        if (read.IsPresent()) return read.value;
    }
    // Passing true skips the validity test, so this fallback cannot loop back here; on a key that
    // is not an int it throws std::logic_error.
    return GetInt(true);
}

double RemoteConfigValue::GetRemoteDouble() const {
    if (_floatGetter) {
        auto read = _floatGetter();
        if (read.IsPresent()) return read.value;
    }
    return GetFloat(true);
}

std::string RemoteConfigValue::GetRemoteString() const {
    if (_stringGetter) {
        auto read = _stringGetter();
        if (read.IsPresent()) return read.value;
    }
    return GetString(true);
}

void RemoteConfigValue::InitializeNative(IntGetter intGetter, FloatGetter floatGetter, StringGetter stringGetter) {
    _intGetter = std::move(intGetter);
    _floatGetter = std::move(floatGetter);
    _stringGetter = std::move(stringGetter);
    _isSetNative = true;
}

// An absent key passes the type checks, and the validator then judges the default. A
// std::exception from a getter or the validator counts as invalid.
bool RemoteConfigValue::IsRemoteValid() const {
    try {
        if (_isString) {
            if (!_stringGetter) return false;
            auto read = _stringGetter();
            if (read.IsUnreadable()) return false;
            if (read.IsPresent() && read.value.empty() && !_isCouldBeEmpty) return false;
        }
        if (_isInt) {
            if (!_intGetter) return false;
            auto read = _intGetter();
            if (read.IsUnreadable()) return false;
            if (read.IsPresent() && !FitsInt32(read.value)) return false;
        }
        if (_isFloat) {
            if (!_floatGetter) return false;
            auto read = _floatGetter();
            if (read.IsUnreadable()) return false;
            if (read.IsPresent() && !FitsFloat(read.value)) return false;
        }
        if (_customValidation) return _customValidation(*this);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// An absent key counts as equal when the validator accepts the default; before the native getters
// are connected the answer is false.
bool RemoteConfigValue::IsDefault() const {
    if (!IsRemoteValid()) return false;
    if (_isString) return GetRemoteString() == std::get<std::string>(_defaultValue);
    if (_isInt) return GetRemoteLong() == std::get<std::int32_t>(_defaultValue);
    // The tolerance absorbs float rounding: a default of 0.1f widens to about 0.1000000015, so an
    // exact comparison with a remote 0.1 would fail.
    if (_isFloat) return std::fabs(GetRemoteDouble() - std::get<float>(_defaultValue)) < 0.001;
    return false;
}

}  // namespace lm
