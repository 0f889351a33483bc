#pragma once
// A typed value bound to one preference key: read from the store once, at
// the first read of Value(), then served from the cache; Set writes it and
// raises OnUpdate. Changes made to the key by other code are not seen until
// the process restarts. Nothing here flushes the store.

#include <string>
#include <utility>

#include "engine/core/Event.h"

namespace lm {

template <typename T>
class PrefsValue {
public:
    PrefsValue(std::string key, T defaultValue) : _key(std::move(key)), _defaultValue(std::move(defaultValue)) {}
    virtual ~PrefsValue() = default;
    PrefsValue(const PrefsValue&) = delete;
    PrefsValue& operator=(const PrefsValue&) = delete;

    const std::string& Key() const { return _key; }

    // The cached value, loaded first when not yet loaded.
    const T& Value() {
        if (!_inited) {
            _value = Load(_defaultValue);
            _inited = true;
        }
        return _value;
    }
    // Replaces the cached value only: no write, no event, and a later first
    // read still loads over it.
    void Value(T value) { _value = std::move(value); }

    // Caches and writes the value, also when it is unchanged, and raises
    // OnUpdate unless isSilent.
    void Set(T value, bool isSilent = false) {
        _value = std::move(value);
        _inited = true;
        Save();
        if (!isSilent) OnUpdate.Invoke(_value);
    }

    engine::Event<const T&> OnUpdate;

    // The kind's encoding: write the cached value, read the entry or defaultValue.
    virtual void Save() = 0;
    virtual T Load(const T& defaultValue) = 0;

protected:
    std::string _key;
    bool _inited = false;
    T _defaultValue;
    T _value{};
};

}  // namespace lm
