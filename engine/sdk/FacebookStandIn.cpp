/*
 * Keeps one process-wide record of the app id and whether start-up has finished, and writes
 * accepted calls to the log. Init must complete before ActivateApp or LogAppEvent: until then both
 * are dropped with a warning, not queued.
 */
#include "engine/sdk/FacebookStandIn.h"

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"

namespace engine::sdk::facebook {
namespace {
struct State {
    bool initialized = false;
    std::string appId;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

bool FB::IsInitialized() { return S().initialized; }

void FB::Init(std::function<void()> onInitComplete) {
    // A repeated Init also goes through the queue and gets its completion, but only the first
    // writes a record. The app id is read when this runs, so one set after the call but before
    // then still counts.
    MainThreadQueue::Post([done = std::move(onInitComplete)] {
        if (!S().initialized) {
            S().initialized = true;
            StandInLog::Append(kLogFile, {{"op", "init"}, {"app_id", S().appId}});
        }
        if (done) done();
    });
}

void FB::ActivateApp() {
    if (!S().initialized) {
        Log::Warning("[Facebook] ActivateApp before the SDK was initialised: ignored");
        return;
    }
    StandInLog::Append(kLogFile, {{"op", "activate_app"}});
}

void FB::SetAutoLogAppEventsEnabled(bool enabled) {
    StandInLog::Append(kLogFile, {{"op", "auto_log_app_events"}, {"enabled", enabled}});
}

void FB::LogAppEvent(const std::string& name, std::optional<float> valueToSum, const SdkParameters& parameters) {
    if (!S().initialized) {
        Log::Warning("[Facebook] LogAppEvent before the SDK was initialised: ignored");
        return;
    }
    OrderedJson record = {{"op", "app_event"}, {"name", name}};
    // Left out when no value was given, so a sum of 0 stays distinct from none.
    if (valueToSum) record["value_to_sum"] = *valueToSum;
    record["parameters"] = ToJson(parameters);
    StandInLog::Append(kLogFile, record);
}

const std::string& FB::AppId() { return S().appId; }
void FB::SetAppId(std::string appId) { S().appId = std::move(appId); }

}  // namespace engine::sdk::facebook
