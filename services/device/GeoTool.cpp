/*
 * Finds the country code step by step and keeps it in one shared state. Requests go through Start,
 * which joins a running lookup with the same steps, and on to Lookup, which tries the plugin, then
 * the web service, then the device region. The result is cached even when it is the empty text:
 * that ends the wait in GetCountryCodeAsync, but a later request still looks again.
 * GetCountryCodeAsync only waits, so something else has to start a lookup.
 */
#include "services/device/GeoTool.h"

#include <exception>
#include <map>
#include <stdexcept>
#include <utility>

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/native/GeolocationPlugin.h"
#include "engine/prefs/PlayerPrefs.h"
#include "monetisation/crosspromo/ServerProvider.h"
#include "runtime/tasks/TaskHelper.h"
#include "services/device/GeoIpService.h"
#include "services/device/LocaleTool.h"
#include "services/startup/CrashlyticsManager.h"

namespace lm {
namespace {
constexpr CountryCodeFrom kAll = CountryCodeFrom::sim | CountryCodeFrom::service | CountryCodeFrom::local;
constexpr CountryCodeFrom kLookupSteps = CountryCodeFrom::sim | CountryCodeFrom::service;

struct State {
    std::optional<std::string> countryCode;
    CrossPromo::ServerProvider serverProvider;
    bool serviceAllowed = false;
    // The last lookup started for each set of steps; a finished one stays until it is replaced or
    // cleared.
    std::map<CountryCodeFrom, engine::Task<std::string>> running;
};
State& S() {
    static State s;
    return s;
}

bool IsCountryCode(std::string_view code) {
    return code.size() == 2 && code[0] >= 'A' && code[0] <= 'Z' && code[1] >= 'A' && code[1] <= 'Z';
}

std::optional<std::string> AskPlugin() {
    try {
        return engine::native::GeolocationPlugin().getCountryCode();
    } catch (const std::exception& e) {
        engine::Log::Warning("[GeoTool] the geolocation plugin failed: {}", e.what());
        CrashlyticsManager::LogException(std::runtime_error(std::string("[GeoTool] geolocation plugin: ") + e.what()));
        return std::nullopt;
    }
}

// The address of the service's lookup, when it may be asked.
std::optional<std::string> ServiceUrl() {
    if (!S().serviceAllowed) return std::nullopt;
    const GeoIpService settings = GeoIpService::Load();
    // RequestUrl refuses this too, but leaving here keeps a switched-off service from logging a
    // warning at each lookup.
    if (!settings.enabled) return std::nullopt;
    std::string whyNot;
    auto url = settings.RequestUrl(&whyNot);
    if (!url) engine::Log::Warning("[GeoTool] the geo-IP service is not asked: {}", whyNot);
    return url;
}
}  // namespace

CountryCodeFrom GeoTool::CodeFrom() {
    return static_cast<CountryCodeFrom>(engine::PlayerPrefs::GetInt(kCodeFromKey, static_cast<std::int32_t>(kAll)));
}

void GeoTool::SetCodeFrom(CountryCodeFrom value) {
    engine::PlayerPrefs::SetInt(kCodeFromKey, static_cast<std::int32_t>(value));
}

std::string GeoTool::GetCountryCode() {
    const auto& code = S().countryCode;
    if (code && !code->empty()) return *code;
    (void)RequestCountryCode();
    return {};
}

engine::Task<std::string> GeoTool::GetCountryCodeAsync() {
    // Waits for a value, not for a non-empty one, so a lookup that found nothing ends the wait
    // too.
    engine::Task<> cached = TaskHelper::WaitUntil([] { return S().countryCode.has_value(); });
    co_await cached;
    co_return S().countryCode.value_or("");
}

engine::Task<std::string> GeoTool::RequestCountryCode() { return Start(kLookupSteps); }

engine::Task<std::string> GeoTool::RequestCountryCodeDev() {
    // The local bit is masked off because Lookup falls back to the region whatever the steps are.
    // The default 7 becomes 3; a stored 4 becomes 0, which goes straight to the region when
    // nothing is cached.
    const auto steps = static_cast<std::int32_t>(CodeFrom()) & static_cast<std::int32_t>(kLookupSteps);
    return Start(static_cast<CountryCodeFrom>(steps));
}

void GeoTool::SetServiceAllowed(bool allowed) { S().serviceAllowed = allowed; }
bool GeoTool::IsServiceAllowed() { return S().serviceAllowed; }

std::optional<std::string> GeoTool::ReadCountryCode(std::string_view answer) {
    auto json = engine::ParseJson(answer);
    if (!json || !json->is_object()) return std::nullopt;
    auto location = json->find("location");
    if (location == json->end() || !location->is_object()) return std::nullopt;
    auto country = location->find("country");
    if (country == location->end() || !country->is_object()) return std::nullopt;
    // A missing code becomes the empty text, which the next check refuses; "DE" passes, "de" does
    // not.
    std::string code = engine::JsonGet<std::string>(*country, "code", "");
    if (!IsCountryCode(code)) return std::nullopt;
    return code;
}

void GeoTool::ResetState() {
    S().countryCode.reset();
    S().serviceAllowed = false;
    S().running.clear();
}

engine::Task<std::string> GeoTool::Start(CountryCodeFrom steps) {
    engine::Task<std::string>& running = S().running[steps];
    if (running.Valid() && !running.IsCompleted()) return running;
    engine::Task<std::string> lookup = Lookup(steps);
    // The slot is looked up again instead of written through running, which would dangle if the
    // map were cleared during Lookup.
    S().running[steps] = lookup;
    return lookup;
}

engine::Task<std::string> GeoTool::Lookup(CountryCodeFrom steps) {
    State& s = S();
    // A non-empty code from whichever step, the region included, ends later lookups here until
    // ResetState.
    if (s.countryCode && !s.countryCode->empty()) co_return *s.countryCode;
    // Replaces an empty code cached earlier; a null answer clears it, which opens the service step
    // again.
    if (HasFlag(steps, CountryCodeFrom::sim)) s.countryCode = AskPlugin();
    if (!s.countryCode && HasFlag(steps, CountryCodeFrom::service)) {
        if (auto url = ServiceUrl()) {
            engine::TaskCompletionSource<CrossPromo::ServerRequestResult> ended;
            // The task has to be taken before ended is moved into the callback below.
            engine::Task<CrossPromo::ServerRequestResult> answer = ended.GetTask();
            s.serverProvider.SendRequest(
                *url, kServiceTimeout, true, nullptr,
                [ended = std::move(ended)](const CrossPromo::ServerRequestResult& r) mutable { ended.SetResult(r); },
                kMaxAnswerBytes);
            const CrossPromo::ServerRequestResult result = co_await answer;
            if (result.IsSuccess && !result.ResultString.empty()) {
                if (auto code = ReadCountryCode(result.ResultString)) s.countryCode = std::move(code);
                else engine::Log::Warning("[GeoTool] the geo-IP answer holds no country code");
            }
        }
    }
    // Tested afresh, since a lookup with other steps may have cached a code while this one waited
    // for its answer.
    if (!s.countryCode) s.countryCode = LocaleTool::GetRegion();
    co_return *s.countryCode;
}

}  // namespace lm
