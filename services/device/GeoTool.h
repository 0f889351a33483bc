#pragma once
// The device's country code, looked up at most until it is known and cached
// for the run (never saved):
//
//   1. a cached code that is not empty answers at once;
//   2. the geolocation plugin's answer is cached, even the empty text;
//   3. when it gave none (null), the geo-IP service (GeoIpService.h) is asked
//      with a GET of 4 s; a two-upper-case-letter code at "location" →
//      "country" → "code" of its answer is cached;
//   4. when still nothing is cached, the device region (LocaleTool) is.
//
// Step 3 runs only once the consent step has ended (SetServiceAllowed(true))
// and the service is configured; a failed, late, unreadable or too long
// (over 64 KiB) answer leaves the code to step 4. A failing plugin counts
// as one that gave no answer. A lookup asked for while one with the same
// steps runs joins it. Main thread only.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/task/Task.h"
#include "services/device/CountryCodeFrom.h"

namespace lm {

class GeoTool {
public:
    static constexpr const char* kCodeFromKey = "dev_geo";
    static constexpr std::int32_t kServiceTimeout = 4;
    static constexpr std::size_t kMaxAnswerBytes = 64 * 1024;

    // The steps of RequestCountryCodeDev, kept in the preferences (all by default).
    static CountryCodeFrom CodeFrom();
    static void SetCodeFrom(CountryCodeFrom value);

    // The cached code when it is not empty; otherwise starts a lookup without
    // waiting for it and answers the empty text.
    static std::string GetCountryCode();
    // Ends with the cached code as soon as something is cached; starts no
    // lookup itself.
    static engine::Task<std::string> GetCountryCodeAsync();
    // The lookup; ends with the cached code.
    static engine::Task<std::string> RequestCountryCode();
    // The lookup with the plugin and service steps that CodeFrom holds.
    static engine::Task<std::string> RequestCountryCodeDev();

    // Called when the consent step has ended; until then the geo-IP service
    // is not asked.
    static void SetServiceAllowed(bool allowed);
    static bool IsServiceAllowed();

    // The code of a geo-IP answer, when it is two upper-case letters.
    static std::optional<std::string> ReadCountryCode(std::string_view answer);

    // Drops the cached code and the consent, as a new process would start.
    static void ResetState();

private:
    static engine::Task<std::string> Start(CountryCodeFrom steps);
    static engine::Task<std::string> Lookup(CountryCodeFrom steps);
};

}  // namespace lm
