#pragma once
// Test stand-in for the activity bridge: the handles and SDK level the test
// sets (a null activity when asked), counting every read; runnables are kept
// with their method names until the test runs them.

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/native/AndroidActivity.h"

namespace engine::native {

class FakeAndroidActivity : public IAndroidActivity {
public:
    ActivityHandle activity{7};
    WindowHandle window{9};
    int sdkInt = 33;
    int activityReads = 0, windowReads = 0, sdkReads = 0;
    std::vector<std::pair<std::string, std::function<void()>>> calls;

    ActivityHandle CurrentActivity() override {
        ++activityReads;
        return activity;
    }
    WindowHandle GetWindow(ActivityHandle a) override {
        ++windowReads;
        if (!a) throw std::invalid_argument("null activity");
        return window;
    }
    int SdkInt() override {
        ++sdkReads;
        return sdkInt;
    }
    void CallWithRunnable(ActivityHandle a, std::string_view method, std::function<void()> runnable) override {
        if (!a) throw std::invalid_argument("null activity");
        calls.emplace_back(std::string(method), std::move(runnable));
    }
};

}  // namespace engine::native
