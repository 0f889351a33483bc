#pragma once
// Test stand-in for the device locale: the locale the test sets.

#include "engine/native/DeviceLocale.h"

namespace engine::native {

class FakeDeviceLocale : public IDeviceLocale {
public:
    explicit FakeDeviceLocale(Locale l = {"en", "US"}) : locale(std::move(l)) {}
    Locale Current() const override {
        ++reads;
        return locale;
    }
    Locale locale;
    mutable int reads = 0;
};

}  // namespace engine::native
