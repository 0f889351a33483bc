#pragma once
// Desktop stand-in for the attribution service's SDK ("Adjust"): start-up with
// its configuration, events with callback and partner parameters and revenue,
// ad revenue, the push token and the forget-me request. What the service would
// receive is written as JSON lines to logs/adjust.jsonl ("op" names the call;
// a push token is written as a hash). The device id and the attribution
// become known on the frame after the start. Main thread only.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::sdk::adjust {

inline constexpr std::string_view kLogFile = "adjust.jsonl";

using TextParameters = std::vector<std::pair<std::string, std::string>>;

struct Config {
    std::string appToken;
    std::string environment = "sandbox";  // "sandbox" or "production"
    bool allowSuppressLogLevel = false;
    std::string logLevel = "info";        // "verbose" ... "suppress"
    std::string urlStrategy;              // "" (default), "india", "china"
    bool sendInBackground = false;
    std::string fbAppId;
};

struct Event {
    explicit Event(std::string eventToken) : token(std::move(eventToken)) {}
    void AddCallbackParameter(std::string key, std::string value) {
        callbackParameters.emplace_back(std::move(key), std::move(value));
    }
    void AddPartnerParameter(std::string key, std::string value) {
        partnerParameters.emplace_back(std::move(key), std::move(value));
    }
    void SetRevenue(double amount, std::string currencyCode) {
        revenue = amount;
        currency = std::move(currencyCode);
    }

    std::string token;
    TextParameters callbackParameters;
    TextParameters partnerParameters;
    std::optional<double> revenue;
    std::string currency;
};

struct AdRevenue {
    explicit AdRevenue(std::string adRevenueSource) : source(std::move(adRevenueSource)) {}
    void SetRevenue(double amount, std::string currencyCode) {
        revenue = amount;
        currency = std::move(currencyCode);
    }

    std::string source;  // "admob_sdk", "applovin_max_sdk", ...
    std::optional<double> revenue;
    std::string currency;
    std::string adRevenueNetwork;
    std::string adRevenueUnit;
    std::string adRevenuePlacement;
};

struct Attribution {
    std::string trackerName;
    std::string network;
    std::string campaign;
    std::string creative;
};

class Adjust {
public:
    Adjust() = delete;

    static void InitSdk(const Config& config);
    static bool IsStarted();
    // Before the start these are refused with a log line, as the SDK does.
    static void TrackEvent(const Event& event);
    static void TrackAdRevenue(const AdRevenue& adRevenue);
    static void SetPushToken(const std::string& token);
    static void GdprForgetMe();

    // The device id; empty until the service has answered the start.
    static std::string GetAdid();
    // nullopt until the service has answered the start.
    static std::optional<Attribution> GetAttribution();

    // What the service answers to the next start (by default an organic
    // install); nullopt makes it never answer.
    static void ScriptAttribution(std::optional<Attribution> attribution);
};

}  // namespace engine::sdk::adjust
