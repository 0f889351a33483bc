#pragma once
// Test stand-in for the locale plugin: answers the text the test sets, or
// throws as a missing plugin would; counts the calls.

#include <stdexcept>
#include <string>

#include "engine/native/LocalePlugin.h"

namespace engine::native {

class FakeLocalePlugin : public ILocalePlugin {
public:
    explicit FakeLocalePlugin(std::string a = "en_US") : answer(std::move(a)) {}
    std::string GetLocale() override {
        ++calls;
        if (fail) throw std::runtime_error("no plugin class com.kolbrin.LocaleTool");
        return answer;
    }
    std::string answer;
    bool fail = false;
    int calls = 0;
};

}  // namespace engine::native
