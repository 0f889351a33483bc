#pragma once
// A value in the preference store with a visible copy for the screen: the real
// value is loaded at first use and written on every Set; the visible value
// lags behind until the owner brings it up to date (a coin counter that ticks
// up when the flying coins land). Nothing here flushes the store.

#include <string>
#include <utility>

#include "engine/core/Event.h"
#include "engine/prefs/PlayerPrefs.h"

namespace lm {

template <typename T>
class ComplexPrefsValue {
public:
    ComplexPrefsValue(std::string key, T defaultValue) : Key(std::move(key)), _defaultValue(std::move(defaultValue)) {}
    virtual ~ComplexPrefsValue() = default;
    ComplexPrefsValue(const ComplexPrefsValue&) = delete;
    ComplexPrefsValue& operator=(const ComplexPrefsValue&) = delete;

    const std::string Key;
    // Raised with the new visible value on every change of it.
    engine::Event<const T&> OnVisibleChanged;

    T GetValue() {
        EnsureLoaded();
        return _value;
    }
    T GetVisibleValue() {
        EnsureLoaded();
        return _visibleValue;
    }
    // Writes the real value (also when unchanged); with changeVisible the
    // visible copy follows at once.
    void Set(T value, bool changeVisible) {
        _value = std::move(value);
        _inited = true;
        Save();
        if (changeVisible) SetVisible(_value);
    }
    void SetVisible(T value) {
        _visibleValue = std::move(value);
        if (!OnVisibleChanged.Empty()) OnVisibleChanged.Invoke(_visibleValue);
    }
    void UpdateVisible() { SetVisible(_value); }

    // True while the store has no entry for the key.
    virtual bool IsNew() const { return !engine::PlayerPrefs::HasKey(Key); }

protected:
    virtual void Save() = 0;
    virtual T Load(const T& defaultValue) = 0;
    const T& CurrentValue() const { return _value; }

private:
    void EnsureLoaded() {
        if (_inited) return;
        _value = Load(_defaultValue);
        _visibleValue = _value;
        _inited = true;
    }

    bool _inited = false;
    T _defaultValue;
    T _value{};
    T _visibleValue{};
};

}  // namespace lm
