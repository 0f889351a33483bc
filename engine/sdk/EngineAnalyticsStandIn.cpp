#include "engine/sdk/EngineAnalyticsStandIn.h"

namespace engine::sdk::engine_analytics {

void EngineAnalytics::CustomEvent(const std::string& name, const SdkParameters& parameters) {
    StandInLog::Append(kLogFile, {{"op", "custom_event"}, {"name", name}, {"parameters", ToJson(parameters)}});
}

void EngineAnalytics::ResumeInitialization() { StandInLog::Append(kLogFile, {{"op", "resume_initialization"}}); }

}  // namespace engine::sdk::engine_analytics
