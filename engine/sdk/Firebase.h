#pragma once
// Desktop stand-in for the Firebase services: app start-up with its
// dependency check, Analytics, Remote Config, Crashlytics, Performance
// Monitoring and Cloud Messaging, with the operations the game uses.
//
// What the real service would receive is written as JSON lines to
// <persistent-data>/logs/firebase.jsonl ("service" and "op" name the call).
// Every asynchronous operation completes on the main thread on the next
// frame, never inside the call. Tests script the outcomes (dependency checks,
// fetch results, token requests). Main thread only.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/NamedEnum.h"

namespace engine::sdk::firebase {

inline constexpr std::string_view kLogFile = "firebase.jsonl";

// Drops every in-memory state and pending completion, as a new process would
// start; what the stand-in keeps on disk (config cache, token) stays.
void Restart();

// ---- App start-up

enum class LogLevel { Verbose, Debug, Info, Warning, Error, Assert };

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};

class App {
public:
    static void SetLogLevel(LogLevel level);
    static LogLevel GetLogLevel();
    // Checks (and would repair) the device's service dependencies; the status
    // arrives on the next frame.
    static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onDone);
    // The results of the next checks, in order; when used up, checks answer Available.
    static void ScriptDependencyChecks(std::vector<DependencyStatus> results);
    static int DependencyCheckCount();
};

// ---- Analytics

using ParameterValue = std::variant<std::int64_t, double, std::string>;
struct Parameter {
    std::string name;
    ParameterValue value;
};

class Analytics {
public:
    // Collection starts switched off until the app switches it on; while off,
    // events, properties and ids are dropped.
    static void SetAnalyticsCollectionEnabled(bool enabled);
    static bool IsAnalyticsCollectionEnabled();
    static void LogEvent(std::string_view name);
    static void LogEvent(std::string_view name, const std::vector<Parameter>& parameters);
    static void SetUserProperty(std::string_view name, std::string_view value);
    static void SetUserId(std::string_view id);
    // Clears the analytics data the service holds for this install.
    static void ResetAnalyticsData();
};

// ---- Remote Config

enum class FetchStatus { Success, Failure, Pending };

// Where the service's values come from, unless SetServerValues gave them: the
// asset "RemoteConfigValues" (read through engine::Resources, so --config
// overrides it), an object with two optional members:
//   {"values": {"hint_cost": 15, "ab_test_name": "colors"},
//    "url": "https://config.example.com/remote_config.json"}
// "values" are the service's values ({} holds none). With "url" (https, or
// http to a loopback host) every fetch also GETs that address; its answer, a
// JSON object of key to value, is laid over "values". A value that is not
// text is kept as its JSON text (15 -> "15", {"a":1} -> "{\"a\":1}"); null
// drops the key. An asset or answer that cannot be read or is not of this
// form, an address refused or unreachable, an answer other than 2xx: each
// fails the fetch, and the values on the device stay as they were.
inline constexpr const char* kRemoteConfigAsset = "RemoteConfigValues";
// The time limit of one request to the "url" source, on the real-time clock.
inline constexpr double kRemoteConfigTimeoutSeconds = 10.0;
inline constexpr std::size_t kRemoteConfigMaxBytes = 1u << 20;

struct ConfigInfo {
    // Unix milliseconds of the last successful fetch on this device (any
    // run); nullopt when there was none.
    std::optional<std::int64_t> fetchTimeMs;
    FetchStatus lastFetchStatus = FetchStatus::Pending;
};

class ConfigValue {
public:
    explicit ConfigValue(std::string text) : _text(std::move(text)) {}
    const std::string& StringValue() const { return _text; }
    // The whole text read as a number; nullopt when it is not one.
    std::optional<std::int64_t> LongValue() const;
    std::optional<double> DoubleValue() const;

private:
    std::string _text;
};

class RemoteConfig {
public:
    // The active values, by key.
    static std::map<std::string, ConfigValue> AllValues();
    // The active value of a key; nullopt when the service gave none.
    static std::optional<ConfigValue> GetValue(std::string_view key);

    // Asks the service for its values (an expiry of zero always asks; else a
    // successful fetch younger than the expiry is reused). onDone runs on the
    // next frame, or once the "url" source has answered; LastFetchStatus()
    // then tells the outcome. Offline fetches fail.
    static void FetchAsync(std::chrono::seconds cacheExpiration, std::function<void()> onDone);
    // Pending until the first fetch has ended.
    static FetchStatus LastFetchStatus();
    // Makes the last fetched values the active ones; onDone(changed) on the next frame.
    static void ActivateAsync(std::function<void(bool)> onDone);
    static ConfigInfo GetInfo();

    // What the service holds in place of its asset, until Restart() (tests and
    // tools); and the outcomes of the next fetches, which then ask no source
    // (a scripted success brings the values SetServerValues gave, else none).
    static void SetServerValues(std::map<std::string, std::string> values);
    static void ScriptFetchResults(std::vector<FetchStatus> results);
};

// ---- Crashlytics

struct ExceptionCause {
    std::string type;
    std::string message;
};

class Crashlytics {
public:
    // A non-fatal error report, with its chain of inner causes.
    static void RecordException(std::string_view type, std::string_view message,
                                const std::vector<ExceptionCause>& causes = {});
    static void SetUserId(std::string_view id);
};

// ---- Performance Monitoring

class Trace {
public:
    const std::string& Name() const { return _name; }
    bool Running() const { return _running; }
    // Reports the trace with its duration, metrics and attributes; once.
    void Stop();
    void IncrementMetric(std::string_view metric, std::int64_t by);
    void PutAttribute(std::string_view attribute, std::string_view value);
    void RemoveAttribute(std::string_view attribute);
    std::int64_t Metric(std::string_view metric) const;
    std::optional<std::string> Attribute(std::string_view attribute) const;

private:
    friend class Performance;
    explicit Trace(std::string name);
    std::string _name;
    double _startRealtime = 0;
    bool _running = true;
    std::map<std::string, std::int64_t, std::less<>> _metrics;
    std::map<std::string, std::string, std::less<>> _attributes;
};

class Performance {
public:
    // On unless switched off; traces stopped while off are not reported.
    static void SetPerformanceCollectionEnabled(bool enabled);
    static bool IsPerformanceCollectionEnabled();
    // A new running trace.
    static std::shared_ptr<Trace> StartTrace(std::string_view name);
};

// ---- Cloud Messaging

class Messaging {
public:
    // When on, the install registers for a token and TokenReceived is raised
    // with it on the next frame (once per process).
    static void SetTokenRegistrationOnInitEnabled(bool enabled);
    static bool IsTokenRegistrationOnInitEnabled();
    // The current registration token on the next frame; nullopt when the request failed.
    static void GetTokenAsync(std::function<void(std::optional<std::string>)> onDone);
    static Event<std::string>& TokenReceived();
    // The next count token requests fail.
    static void ScriptTokenFailures(int count);
};

}  // namespace engine::sdk::firebase

LM_ENUM_NAMES(engine::sdk::firebase::DependencyStatus, Available, UnavailableDisabled, UnavailableInvalid,
              UnavailableMissing, UnavailablePermission, UnavailableUpdateRequired, UnavailableUpdating,
              UnavailableOther)
LM_ENUM_NAMES(engine::sdk::firebase::FetchStatus, Success, Failure, Pending)
