/*
 * Imitates the Firebase services on one shared state: calls change its fields or append log
 * records, while answers are posted to the next frame through Later, which drops them after a
 * Restart. Remote config moves in two steps: a fetch fills the fetched values, and ActivateAsync
 * copies them to the active ones that readers see; both maps are cached on disk and loaded on
 * first use. The messaging token is likewise made once and kept in a file. Analytics events and
 * performance traces depend on their collection switches, and scripted results let a caller force
 * outcomes.
 */
#include "engine/sdk/Firebase.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <deque>
#include <random>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/AppFolders.h"
#include "engine/io/PrivateFile.h"
#include "engine/io/Resources.h"
#include "engine/native/Connectivity.h"
#include "engine/net/HttpClient.h"
#include "engine/net/Url.h"
#include "engine/sdk/NextFrame.h"
#include "engine/json/Json.h"
#include "engine/sdk/StandInLog.h"

namespace engine::sdk::firebase {
namespace {

// Everything a Restart forgets; the files on disk are outside it. It is held in a single static
// that is assigned over, so references from S() stay valid.
struct State {
    // Completions scheduled before a Restart() are dropped.
    std::uint64_t generation = 0;

    LogLevel logLevel = LogLevel::Info;
    std::deque<DependencyStatus> dependencyScript;
    int dependencyChecks = 0;

    bool analyticsEnabled = false;

    bool configLoaded = false;
    // nullopt means no values were set and the asset is used; an empty map is a real answer
    // without values.
    std::optional<std::map<std::string, std::string>> serverValues;
    // Result of the last successful fetch, invisible to readers until activation copies it to
    // active.
    std::map<std::string, std::string> fetched;
    std::map<std::string, std::string> active;
    // -1 means no successful fetch is known, which keeps the freshness test in FetchAsync false.
    std::int64_t lastSuccessMs = -1;
    FetchStatus lastFetch = FetchStatus::Pending;
    std::deque<FetchStatus> fetchScript;

    bool performanceEnabled = true;

    bool tokenRegistration = false;
    bool tokenAnnounced = false;
    // How many of the coming GetTokenAsync calls still have to fail.
    int tokenFailures = 0;
    std::string token;
};
State& S() {
    static State s;
    return s;
}
Event<std::string>& TokenEvent() {
    static Event<std::string> e;
    return e;
}

// Runs on the next frame unless the stand-in was restarted meanwhile.
void Later(std::function<void()> action) {
    // The generation is taken when scheduling and compared when the action runs: an action
    // scheduled under 0 finds 1 after a Restart and is dropped, so its completion is never called.
    const auto gen = S().generation;
    NextFrame::Run([gen, action = std::move(action)] {
        if (S().generation == gen) action();
    });
}

void Record(const Json& record) { StandInLog::Append(kLogFile, OrderedJson(record)); }

std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::UtcNow().time_since_epoch()).count();
}

std::string StoreFolder() { return AppFolders::PersistentDataPath() + "/firebase"; }

// ---- Remote Config cache on the device
std::string ConfigPath() { return StoreFolder() + "/remote_config.json"; }

// Reads one cached map back: a non-object gives an empty map, and members that are not texts are
// skipped.
std::map<std::string, std::string> ToMap(const Json& j) {
    std::map<std::string, std::string> out;
    if (!j.is_object()) return out;
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it->is_string()) out[it.key()] = it->get<std::string>();
    return out;
}

void LoadConfig() {
    auto& s = S();
    if (s.configLoaded) return;
    // Set before reading, so a missing or damaged file is not tried again until a Restart.
    s.configLoaded = true;
    auto text = PrivateFile::Read(ConfigPath());
    if (!text) return;
    auto j = ParseJson(*text);
    if (!j || !j->is_object()) {
        Log::Warning("[Firebase] the remote config cache is damaged; starting empty");
        return;
    }
    s.fetched = ToMap(j->value("fetched", Json::object()));
    s.active = ToMap(j->value("active", Json::object()));
    s.lastSuccessMs = JsonGet<std::int64_t>(*j, "fetch_time_ms", -1);
}

// Writes both maps and the time together. LoadConfig must have run first, or the empty maps in
// memory would overwrite the stored ones.
void SaveConfig() {
    const auto& s = S();
    Json j = {{"fetched", s.fetched}, {"active", s.active}, {"fetch_time_ms", s.lastSuccessMs}};
    PrivateFile::Write(ConfigPath(), j.dump(-1, ' ', false, Json::error_handler_t::replace));
}

// ---- Remote Config sources (see kRemoteConfigAsset)
using Values = std::map<std::string, std::string>;

// An object of key to value as the service keeps it: texts.
std::optional<Values> ToValues(const Json& j) {
    if (!j.is_object()) return std::nullopt;
    Values out;
    for (auto it = j.begin(); it != j.end(); ++it) {
        // A null member counts as absent. For example {"a": "x", "b": true, "c": 3, "d": null}
        // becomes a = x, b = true and c = 3, with no d; nested objects become their JSON text.
        if (it->is_null()) continue;
        out[it.key()] = it->is_string() ? it->get<std::string>()
                                        : it->dump(-1, ' ', false, Json::error_handler_t::replace);
    }
    return out;
}

// https, or http to a loopback host; also where redirects end.
bool AllowedSource(const std::string& url) {
    const auto parts = net::ParseUrl(url);
    return parts && (parts->scheme == "https" || (parts->scheme == "http" && net::IsLoopbackHost(parts->host)));
}

struct Source {
    Values values;
    std::optional<std::string> url;
};

// The asset's values and address; nullopt (logged) when it is unusable.
std::optional<Source> ReadSource() {
    auto asset = Resources::LoadJson(kRemoteConfigAsset);
    if (!asset || !asset->is_object()) {
        Log::Warning("[Firebase] remote config: the asset '{}' is missing or not a JSON object", kRemoteConfigAsset);
        return std::nullopt;
    }
    Source src;
    if (auto it = asset->find("values"); it != asset->end()) {
        auto values = ToValues(*it);
        if (!values) {
            Log::Warning("[Firebase] remote config: \"values\" of '{}' is not an object", kRemoteConfigAsset);
            return std::nullopt;
        }
        src.values = std::move(*values);
    }
    if (auto it = asset->find("url"); it != asset->end()) {
        // A refused address rejects the whole source, its values included, so the fetch fails
        // instead of serving the asset's values alone.
        if (!it->is_string() || !AllowedSource(it->get<std::string>())) {
            Log::Warning("[Firebase] remote config: \"url\" of '{}' refused (https only, http for loopback hosts)",
                         kRemoteConfigAsset);
            return std::nullopt;
        }
        src.url = it->get<std::string>();
    }
    // Unknown members are only reported; the source stays usable.
    for (auto it = asset->begin(); it != asset->end(); ++it)
        if (it.key() != "values" && it.key() != "url")
            Log::Warning("[Firebase] remote config: member '{}' of '{}' ignored", it.key(), kRemoteConfigAsset);
    return src;
}

// The answer of the "url" source laid over the asset's values; nullopt (logged) when unusable.
std::optional<Values> ReadAnswer(const net::HttpResponse& r, Values base) {
    if (!r.Ok()) {
        if (r.error != net::HttpError::None)
            Log::Warning("[Firebase] remote config: the source did not answer ({})", net::HttpErrorName(r.error));
        else
            Log::Warning("[Firebase] remote config: the source answered with status {}", r.status);
        return std::nullopt;
    }
    // A redirect can end at another address than the one ReadSource checked, so the final one is
    // tested before the body is used.
    if (!r.effectiveUrl.empty() && !AllowedSource(r.effectiveUrl)) {
        Log::Warning("[Firebase] remote config: the source redirected to a refused address (https only, http for "
                     "loopback hosts)");
        return std::nullopt;
    }
    auto j = ParseJson(r.body);
    auto answer = j ? ToValues(*j) : std::nullopt;
    if (!answer) {
        Log::Warning("[Firebase] remote config: the source's answer is not a JSON object");
        return std::nullopt;
    }
    // The answer wins key by key and the asset fills the gaps: base a = 1, b = 2 with the answer
    // {"b": 5, "c": null} gives a = 1, b = 5.
    for (auto& [k, v] : *answer) base[k] = std::move(v);
    return base;
}

// Ends a fetch: the status, and the values of a successful fetch from the source.
void FinishFetch(FetchStatus status, std::optional<Values> values, const std::function<void()>& onDone) {
    auto& s = S();
    s.lastFetch = status;
    // Without values, after a failure or a cache hit, the fetched map and its time stay as they
    // were; a cache hit therefore does not extend the cache's age.
    if (values) {
        s.fetched = std::move(*values);
        s.lastSuccessMs = NowMs();
        SaveConfig();
    }
    // Runs last, so the completion already sees the new status and can activate the new values.
    if (onDone) onDone();
}

// ---- Messaging token kept on the device
std::string TokenPath() { return StoreFolder() + "/messaging_token"; }

// Looks in memory, then in the file, and only then makes a new token, so the same one is found
// again after a Restart while the file is kept.
const std::string& Token() {
    auto& s = S();
    if (!s.token.empty()) return s.token;
    // A stored text shorter than 16 characters is not accepted, and a new token replaces it.
    if (auto text = PrivateFile::Read(TokenPath()); text && text->size() >= 16) {
        s.token = *text;
        return s.token;
    }
    std::random_device rd;
    static const char* hex = "0123456789abcdef";
    std::string t = "lm-";
    // Together with the prefix this gives 43 characters, 40 of them random hex digits.
    for (int i = 0; i < 40; ++i) t += hex[rd() % 16];
    s.token = t;
    PrivateFile::Write(TokenPath(), s.token);
    return s.token;
}

Json ToJson(const ParameterValue& v) {
    // Converts whichever alternative the variant holds, so the value keeps its own JSON type in
    // the log.
    return std::visit([](const auto& x) { return Json(x); }, v);
}
}  // namespace

void Restart() {
    // Carried over the reset: falling back to 0 would let actions scheduled before the Restart
    // match again and run.
    auto generation = S().generation + 1;
    S() = State{};
    S().generation = generation;
    // Listeners live outside the state, so they are dropped separately and must subscribe again.
    TokenEvent().Clear();
}

// ---- App

void App::SetLogLevel(LogLevel level) { S().logLevel = level; }
LogLevel App::GetLogLevel() { return S().logLevel; }

void App::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onDone) {
    auto& s = S();
    ++s.dependencyChecks;
    DependencyStatus status = DependencyStatus::Available;
    // The scripted result is taken at the call, not on the next frame, so overlapping checks get
    // their results in call order.
    if (!s.dependencyScript.empty()) {
        status = s.dependencyScript.front();
        s.dependencyScript.pop_front();
    }
    Later([status, onDone = std::move(onDone)] {
        if (onDone) onDone(status);
    });
}

void App::ScriptDependencyChecks(std::vector<DependencyStatus> results) {
    // Replaces whatever is left of an earlier script instead of adding to it.
    S().dependencyScript.assign(results.begin(), results.end());
}
int App::DependencyCheckCount() { return S().dependencyChecks; }

// ---- Analytics

void Analytics::SetAnalyticsCollectionEnabled(bool enabled) { S().analyticsEnabled = enabled; }
bool Analytics::IsAnalyticsCollectionEnabled() { return S().analyticsEnabled; }

void Analytics::LogEvent(std::string_view name) { LogEvent(name, {}); }

void Analytics::LogEvent(std::string_view name, const std::vector<Parameter>& parameters) {
    // Events logged while collection is off are dropped, not kept for later.
    if (!S().analyticsEnabled) return;
    Json params = Json::object();
    // Of two parameters with the same name, the later one wins.
    for (const auto& p : parameters) params[p.name] = ToJson(p.value);
    Record({{"service", "analytics"}, {"op", "event"}, {"name", name}, {"params", std::move(params)}});
}

void Analytics::SetUserProperty(std::string_view name, std::string_view value) {
    if (!S().analyticsEnabled) return;
    Record({{"service", "analytics"}, {"op", "user_property"}, {"name", name}, {"value", value}});
}

void Analytics::SetUserId(std::string_view id) {
    if (!S().analyticsEnabled) return;
    Record({{"service", "analytics"}, {"op", "user_id"}, {"id", id}});
}

void Analytics::ResetAnalyticsData() { Record({{"service", "analytics"}, {"op", "reset"}}); }

// ---- Remote Config

std::optional<std::int64_t> ConfigValue::LongValue() const {
    std::int64_t v = 0;
    const char* b = _text.data();
    const char* e = b + _text.size();
    // from_chars does not accept a leading plus, so it is skipped here.
    if (b != e && *b == '+') ++b;
    auto [ptr, ec] = std::from_chars(b, e, v);
    // The whole text must be one number in range: +42 gives 42, while an empty text, a lone +,
    // 12x, 1.5 and 9223372036854775808 give nullopt.
    if (b == e || ec != std::errc() || ptr != e) return std::nullopt;
    return v;
}

std::optional<double> ConfigValue::DoubleValue() const {
    double v = 0;
    const char* b = _text.data();
    const char* e = b + _text.size();
    if (b != e && *b == '+') ++b;
    auto [ptr, ec] = std::from_chars(b, e, v);
    // As in LongValue the whole text must be used up: 1.5e3 gives 1500 and 1,5 gives nullopt,
    // whatever the locale.
    if (b == e || ec != std::errc() || ptr != e) return std::nullopt;
    return v;
}

std::map<std::string, ConfigValue> RemoteConfig::AllValues() {
    LoadConfig();
    std::map<std::string, ConfigValue> out;
    for (const auto& [k, v] : S().active) out.emplace(k, ConfigValue(v));
    return out;
}

std::optional<ConfigValue> RemoteConfig::GetValue(std::string_view key) {
    LoadConfig();
    auto it = S().active.find(std::string(key));
    if (it == S().active.end()) return std::nullopt;
    return ConfigValue(it->second);
}

// Sources are tried in a fixed order: a scripted result, a fresh cache, reachability, the values
// from SetServerValues, the asset, and last the asset's address. Active values do not change here,
// whatever the outcome.
void RemoteConfig::FetchAsync(std::chrono::seconds cacheExpiration, std::function<void()> onDone) {
    LoadConfig();
    auto& s = S();
    std::optional<FetchStatus> scripted;
    if (!s.fetchScript.empty()) {
        scripted = s.fetchScript.front();
        s.fetchScript.pop_front();
    }
    // With a last success at 1000000 ms and an expiration of 60 s, the cache serves until just
    // before 1060000 ms. An expiration of 0 forces a fetch.
    const bool fresh = cacheExpiration.count() > 0 && s.lastSuccessMs >= 0 &&
                       NowMs() - s.lastSuccessMs < cacheExpiration.count() * 1000;
    // Defers the ending by a frame for every outcome, so onDone never runs inside FetchAsync, not
    // even on a cache hit.
    auto finish = [onDone = std::move(onDone)](FetchStatus status, std::optional<Values> values) {
        Later([status, values = std::move(values), onDone] { FinishFetch(status, values, onDone); });
    };
    // A script outranks the cache, and a cache hit writes no fetch record.
    if (!scripted && fresh) return finish(FetchStatus::Success, std::nullopt);  // the cached fetch serves

    Record({{"service", "remote_config"}, {"op", "fetch"}});
    if (scripted) {
        if (*scripted != FetchStatus::Success) return finish(*scripted, std::nullopt);
        // Without server values a scripted success delivers an empty map, which replaces what was
        // fetched before; the asset is not read.
        return finish(FetchStatus::Success, s.serverValues.value_or(Values{}));
    }
    if (native::Connectivity().GetReachability() == native::Reachability::NotReachable)
        return finish(FetchStatus::Failure, std::nullopt);
    if (s.serverValues) return finish(FetchStatus::Success, *s.serverValues);

    auto source = ReadSource();
    if (!source) return finish(FetchStatus::Failure, std::nullopt);
    // With no address, the asset's own values are the complete answer.
    if (!source->url) return finish(FetchStatus::Success, std::move(source->values));

    net::HttpRequest request;
    request.url = *source->url;
    request.headers = {{"Accept", "application/json"}};
    request.timeoutSeconds = kRemoteConfigTimeoutSeconds;
    request.maxBodyBytes = kRemoteConfigMaxBytes;
    const auto gen = s.generation;
    net::HttpClient::Send(std::move(request),
                          [gen, finish, base = std::move(source->values)](const net::HttpResponse& r) {
                              // Needed besides the check in Later: finish would schedule under the
                              // generation of this moment, so an answer to a request from before
                              // the Restart would pass as current.
                              if (S().generation != gen) return;  // restarted meanwhile
                              auto values = ReadAnswer(r, base);
                              const auto status = values ? FetchStatus::Success : FetchStatus::Failure;
                              finish(status, std::move(values));
                          });
}

FetchStatus RemoteConfig::LastFetchStatus() { return S().lastFetch; }

ConfigInfo RemoteConfig::GetInfo() {
    LoadConfig();
    const auto& s = S();
    ConfigInfo info;
    if (s.lastSuccessMs >= 0) info.fetchTimeMs = s.lastSuccessMs;
    // The time is restored from the cache file but the status is not, so after a Restart a known
    // fetch time can come with Pending.
    info.lastFetchStatus = s.lastFetch;
    return info;
}

void RemoteConfig::ActivateAsync(std::function<void(bool)> onDone) {
    LoadConfig();
    Later([onDone = std::move(onDone)] {
        auto& st = S();
        // Compared when the action runs, so a fetch that finishes before then is included. Equal
        // maps write no file and report false.
        const bool changed = st.active != st.fetched;
        if (changed) {
            st.active = st.fetched;
            SaveConfig();
        }
        if (onDone) onDone(changed);
    });
}

void RemoteConfig::SetServerValues(std::map<std::string, std::string> values) {
    // Takes effect at the next fetch that is not served from the cache; while set, the asset and
    // its address are not read.
    S().serverValues = std::move(values);
}
void RemoteConfig::ScriptFetchResults(std::vector<FetchStatus> results) {
    S().fetchScript.assign(results.begin(), results.end());
}

// ---- Crashlytics

void Crashlytics::RecordException(std::string_view type, std::string_view message,
                                  const std::vector<ExceptionCause>& causes) {
    Json list = Json::array();
    for (const auto& c : causes) list.push_back({{"type", c.type}, {"message", c.message}});
    Record({{"service", "crashlytics"},
            {"op", "non_fatal"},
            {"type", type},
            {"message", message},
            {"causes", std::move(list)}});
}

void Crashlytics::SetUserId(std::string_view id) {
    Record({{"service", "crashlytics"}, {"op", "user_id"}, {"id", id}});
}

// ---- Performance

Trace::Trace(std::string name) : _name(std::move(name)), _startRealtime(Time::realtimeSinceStartup()) {}

void Trace::Stop() {
    if (!_running) return;
    // Closed even when collection is off, so a later Stop cannot record the trace after all.
    _running = false;
    if (!S().performanceEnabled) return;
    // Elapsed seconds are rounded to the nearest whole millisecond: 0.2506 s is logged as 251.
    const double ms = (Time::realtimeSinceStartup() - _startRealtime) * 1000.0;
    Record({{"service", "performance"},
            {"op", "trace"},
            {"name", _name},
            {"duration_ms", static_cast<std::int64_t>(std::llround(ms))},
            {"metrics", _metrics},
            {"attributes", _attributes}});
}

void Trace::IncrementMetric(std::string_view metric, std::int64_t by) {
    // A metric starts at 0 on first use and a negative step lowers it; after Stop, changes are
    // ignored.
    if (_running) _metrics[std::string(metric)] += by;
}
void Trace::PutAttribute(std::string_view attribute, std::string_view value) {
    if (_running) _attributes[std::string(attribute)] = std::string(value);
}
void Trace::RemoveAttribute(std::string_view attribute) {
    if (!_running) return;
    auto it = _attributes.find(attribute);
    if (it != _attributes.end()) _attributes.erase(it);
}
std::int64_t Trace::Metric(std::string_view metric) const {
    // An unknown metric reads as 0 without being created, and values stay readable after Stop.
    auto it = _metrics.find(metric);
    return it == _metrics.end() ? 0 : it->second;
}
std::optional<std::string> Trace::Attribute(std::string_view attribute) const {
    auto it = _attributes.find(attribute);
    if (it == _attributes.end()) return std::nullopt;
    return it->second;
}

void Performance::SetPerformanceCollectionEnabled(bool enabled) { S().performanceEnabled = enabled; }
bool Performance::IsPerformanceCollectionEnabled() { return S().performanceEnabled; }
std::shared_ptr<Trace> Performance::StartTrace(std::string_view name) {
    return std::shared_ptr<Trace>(new Trace(std::string(name)));
}

// ---- Messaging

void Messaging::SetTokenRegistrationOnInitEnabled(bool enabled) {
    auto& s = S();
    s.tokenRegistration = enabled;
    // Switching off does not withdraw an announcement already scheduled, and switching on again
    // does not repeat it before a Restart.
    if (!enabled || s.tokenAnnounced) return;
    s.tokenAnnounced = true;
    Record({{"service", "messaging"}, {"op", "register"}});
    // The token is looked up inside the action, so file access waits for the next frame, and
    // listeners added after this call but before then still hear it.
    Later([] { TokenEvent().Invoke(Token()); });
}
bool Messaging::IsTokenRegistrationOnInitEnabled() { return S().tokenRegistration; }

void Messaging::GetTokenAsync(std::function<void(std::optional<std::string>)> onDone) {
    auto& s = S();
    // Decided at the call, so the failures go to the first callers: with a count of 2, the third
    // call gets the token.
    const bool fail = s.tokenFailures > 0;
    if (fail) --s.tokenFailures;
    Later([fail, onDone = std::move(onDone)] {
        // Without a completion no token is looked up or made, though a scripted failure has
        // already been used up.
        if (!onDone) return;
        if (fail) onDone(std::nullopt);
        else onDone(Token());
    });
}

Event<std::string>& Messaging::TokenReceived() { return TokenEvent(); }
void Messaging::ScriptTokenFailures(int count) { S().tokenFailures = count < 0 ? 0 : count; }

}  // namespace engine::sdk::firebase
