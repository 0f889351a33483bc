#pragma once
// A value kept in the preference store with a default, a real value and a
// visible copy that lags behind it until its owner brings it up to date
// (a counter that ticks up when the coins land). The real value is loaded on
// first use and saved on every Set (the store is not flushed here); the
// visible copy announces each change through OnVisibleChanged, synchronously.
// Main thread only.

#include <string>
#include <utility>

#include "engine/core/Event.h"
#include "engine/prefs/PlayerPrefs.h"
#include "runtime/extensions/TextFormat.h"

namespace lm {

template <typename T>
class ComplexPrefsValue {
public:
    ComplexPrefsValue(std::string key, T defaultValue) : Key(std::move(key)), _defaultValue(std::move(defaultValue)) {}
    virtual ~ComplexPrefsValue() = default;
    ComplexPrefsValue(const ComplexPrefsValue&) = delete;
    ComplexPrefsValue& operator=(const ComplexPrefsValue&) = delete;

    const std::string Key;
    // The new visible value, after every SetVisible (also an unchanged one).
    engine::Event<T> OnVisibleChanged;

    // The real value.
    T GetValue() {
        EnsureLoaded();
        return _value;
    }
    // The value the user interface shows.
    T GetVisibleValue() {
        EnsureLoaded();
        return _visibleValue;
    }
    // Replaces and saves the real value (whether or not it changed); with
    // changeVisible the visible copy follows.
    void Set(T value, bool changeVisible) {
        _value = value;
        _inited = true;
        Save();
        if (changeVisible) SetVisible(std::move(value));
    }
    // Changes only the visible copy.
    void SetVisible(T value) {
        _visibleValue = value;
        OnVisibleChanged.Invoke(std::move(value));
    }
    // Brings the visible copy up to the real value.
    void UpdateVisible() { SetVisible(_value); }

    // The visible value in its own text form.
    virtual std::string ToString() { return ToText(GetVisibleValue()); }
    // No entry under Key in the store yet.
    virtual bool IsNew() const { return !engine::PlayerPrefs::HasKey(Key); }
    // Writes the real value under Key.
    virtual void Save() = 0;
    // The stored value, or defaultValue when there is none.
    virtual T Load(T defaultValue) = 0;

protected:
    // The real value as it is, for the kinds' Save.
    const T& RealValue() const { return _value; }
    // Replaces the real value only, for a kind that settles it in its own
    // constructor: nothing is saved or raised, and a first read still loads
    // over it.
    void SetRealValue(T value) { _value = std::move(value); }

private:
    void EnsureLoaded() {
        if (_inited) return;
        T loaded = Load(_defaultValue);
        _value = loaded;
        _visibleValue = std::move(loaded);
        _inited = true;
    }

    bool _inited = false;
    T _defaultValue;
    T _value{};
    T _visibleValue{};
};

}  // namespace lm
