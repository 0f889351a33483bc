#pragma once
// Desktop stand-in for the game engine's own analytics service: custom events
// with their parameters, written as JSON lines to logs/engine_analytics.jsonl.
// Main thread only.

#include <string>
#include <string_view>

#include "engine/sdk/StandInLog.h"

namespace engine::sdk::engine_analytics {

inline constexpr std::string_view kLogFile = "engine_analytics.jsonl";

class EngineAnalytics {
public:
    EngineAnalytics() = delete;
    static void CustomEvent(const std::string& name, const SdkParameters& parameters);
    // Lets the service finish its start-up (held back until consent).
    static void ResumeInitialization();
};

}  // namespace engine::sdk::engine_analytics
