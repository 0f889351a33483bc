/*
 * Logs status-bar calls as comparable records, so a test can check a whole sequence of calls at
 * once, and returns a preset height.
 */
#pragma once
// Test stand-in for the status-bar plugin: records every call in order and
// answers the height the test sets.

#include <vector>

#include "engine/native/StatusBarPlugin.h"

namespace engine::native {

struct StatusBarPluginCall {
    enum class Kind { InitializeActivity, SetActive, SetThemeStatusBar, GetHeight };
    Kind kind = Kind::GetHeight;
    ActivityHandle activity;
    bool active = false;
    int theme = 0;
    // Compares every field, including those a call does not use. An expected SetThemeStatusBar
    // entry therefore needs an empty activity and active set to false, just as the fake records
    // it.
    bool operator==(const StatusBarPluginCall&) const = default;
};

class FakeStatusBarPlugin : public IStatusBarPlugin {
public:
    using Kind = StatusBarPluginCall::Kind;
    int height = 63;
    std::vector<StatusBarPluginCall> calls;

    void InitializeActivity(ActivityHandle activity) override {
        calls.push_back({Kind::InitializeActivity, activity, false, 0});
    }
    void SetActive(bool active, int theme) override { calls.push_back({Kind::SetActive, {}, active, theme}); }
    void SetThemeStatusBar(int theme) override { calls.push_back({Kind::SetThemeStatusBar, {}, false, theme}); }
    int GetHeight() override {
        calls.push_back({Kind::GetHeight, {}, false, 0});
        return height;
    }
};

}  // namespace engine::native
