#pragma once
// Boolean and date entries of the preference store with the game's encodings:
// booleans as the integers 1 and 0, dates as the decimal text of
// lm::DateTime::ToBinary(). Readers write the default when the key is missing.
// Used by remote configuration and version tracking.

#include <optional>
#include <string>

#include "runtime/DateTime.h"

namespace lm::service_prefs {

bool GetBool(const std::string& key, bool defaultValue);
void SetBool(const std::string& key, bool value);

// A stored text that is not a date reads as the default (and stays as it is).
DateTime GetDate(const std::string& key, DateTime defaultValue);
void SetDate(const std::string& key, DateTime value);

// A persisted boolean that loads once and then serves its cached value.
class BoolValue {
public:
    BoolValue(std::string key, bool defaultValue) : _key(std::move(key)), _default(defaultValue) {}
    bool Value();
    void Set(bool value);
    const std::string& Key() const { return _key; }

private:
    std::string _key;
    bool _default;
    std::optional<bool> _value;
};

}  // namespace lm::service_prefs
