#pragma once
// Desktop stand-in for the social network's SDK ("Facebook"): start-up, app
// activation, automatic app-event logging and app events. What the service
// would receive is written as JSON lines to logs/facebook.jsonl ("op" names
// the call). Init completes on the next frame. Main thread only.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/sdk/StandInLog.h"

namespace engine::sdk::facebook {

inline constexpr std::string_view kLogFile = "facebook.jsonl";

class FB {
public:
    FB() = delete;

    static bool IsInitialized();
    // Starts the SDK; onInitComplete runs on the next frame, when it is initialised.
    static void Init(std::function<void()> onInitComplete);
    static void ActivateApp();
    static void SetAutoLogAppEventsEnabled(bool enabled);
    // Refused with a log line before the SDK is initialised, as the SDK does.
    static void LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                            const SdkParameters& parameters);

    // The app id of the SDK's settings (configuration; empty unless set).
    static const std::string& AppId();
    static void SetAppId(std::string appId);
};

}  // namespace engine::sdk::facebook
