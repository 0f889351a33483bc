#pragma once
// Test stand-in for the geolocation plugin: answers null, the empty text or
// a code as the test sets, or throws as a missing plugin would; counts the
// calls.

#include <optional>
#include <stdexcept>
#include <string>

#include "engine/native/GeolocationPlugin.h"

namespace engine::native {

class FakeGeolocationPlugin : public IGeolocationPlugin {
public:
    explicit FakeGeolocationPlugin(std::optional<std::string> a = std::nullopt) : answer(std::move(a)) {}
    std::optional<std::string> getCountryCode() override {
        ++calls;
        if (fail) throw std::runtime_error("no plugin class com.kolbrin.geolocation.GeolocationService");
        return answer;
    }
    std::optional<std::string> answer;
    bool fail = false;
    int calls = 0;
};

}  // namespace engine::native
