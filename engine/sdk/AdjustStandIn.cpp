/*
 * Records what the app reports to the attribution service as JSON lines and plays the service's
 * answer locally. One State behind S() is shared by the whole class. InitSdk must come first: it
 * marks the SDK started and writes the configuration, and a callback posted to the main-thread
 * queue later fills in the device id and the attribution. The tracking calls pass RequireStarted,
 * build a record and append it to the log, while the getters return what State holds at that
 * moment.
 */
#include "engine/sdk/AdjustStandIn.h"

#include <fmt/format.h>

#include <random>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/sdk/StandInLog.h"

namespace engine::sdk::adjust {
namespace {

struct State {
    bool started = false;
    std::string adid;
    std::optional<Attribution> attribution;
    std::optional<Attribution> scripted = Attribution{"Organic", "Organic", "", ""};
};
// A function-local static, so the state is built on first use and then lasts for the whole run.
State& S() {
    static State s;
    return s;
}

// An empty list gives an empty object, not null. When a key occurs twice, the later value replaces
// the earlier one, so a=1, a=2 is logged as a=2.
OrderedJson ToJson(const TextParameters& parameters) {
    OrderedJson j = OrderedJson::object();
    for (const auto& [k, v] : parameters) j[k] = v;
    return j;
}

// Draws 32 hexadecimal digits, each an index from 0 to 15 into the digit string; a draw of 10
// gives 'a'.
std::string NewAdid() {
    std::random_device rd;
    std::uniform_int_distribution<int> digit(0, 15);
    std::string id;
    for (int i = 0; i < 32; ++i) id += "0123456789abcdef"[digit(rd)];
    return id;
}

bool RequireStarted(const char* op) {
    if (S().started) return true;
    Log::Warning("[Adjust] {} before the SDK was started: ignored", op);
    return false;
}

}  // namespace

void Adjust::InitSdk(const Config& config) {
    if (S().started) {
        Log::Warning("[Adjust] the SDK is started already");
        return;
    }
    // Set at once, not in the callback, so events tracked later in the same frame are accepted
    // although GetAdid is still empty.
    S().started = true;
    OrderedJson record = {{"op", "start"},
                          {"app_token", config.appToken},
                          {"environment", config.environment},
                          {"allow_suppress_log_level", config.allowSuppressLogLevel},
                          {"log_level", config.logLevel},
                          {"url_strategy", config.urlStrategy},
                          {"send_in_background", config.sendInBackground},
                          {"fb_app_id", config.fbAppId}};
    StandInLog::Append(kLogFile, record);

    // The service answers the install's first session on the next frame.
    MainThreadQueue::Post([] {
        // The scripted answer is read here, so a ScriptAttribution call made after InitSdk but
        // before this callback still counts. With nullopt the id is set, but no attribution is
        // stored or logged.
        S().adid = NewAdid();
        S().attribution = S().scripted;
        if (S().attribution)
            StandInLog::Append(kLogFile, {{"op", "attribution"},
                                          {"tracker_name", S().attribution->trackerName},
                                          {"network", S().attribution->network},
                                          {"campaign", S().attribution->campaign},
                                          {"creative", S().attribution->creative}});
    });
}

bool Adjust::IsStarted() { return S().started; }

void Adjust::TrackEvent(const Event& event) {
    if (!RequireStarted("trackEvent")) return;
    OrderedJson record = {{"op", "event"},
                          {"token", event.token},
                          {"callback_parameters", ToJson(event.callbackParameters)},
                          {"partner_parameters", ToJson(event.partnerParameters)}};
    // The currency is written only along with an amount. An amount of 0 counts as set, because the
    // optional holds a value.
    if (event.revenue) {
        record["revenue"] = *event.revenue;
        record["currency"] = event.currency;
    }
    StandInLog::Append(kLogFile, record);
}

void Adjust::TrackAdRevenue(const AdRevenue& adRevenue) {
    if (!RequireStarted("trackAdRevenue")) return;
    OrderedJson record = {{"op", "ad_revenue"}, {"source", adRevenue.source}};
    if (adRevenue.revenue) {
        record["revenue"] = *adRevenue.revenue;
        record["currency"] = adRevenue.currency;
    }
    // These three keys are written even when their strings are empty, unlike revenue and currency.
    record["network"] = adRevenue.adRevenueNetwork;
    record["ad_unit"] = adRevenue.adRevenueUnit;
    record["placement"] = adRevenue.adRevenuePlacement;
    StandInLog::Append(kLogFile, record);
}

void Adjust::SetPushToken(const std::string& token) {
    if (!RequireStarted("setPushToken")) return;
    StandInLog::Append(kLogFile, {{"op", "push_token"}, {"token", HashForLog(token)}});
}

void Adjust::GdprForgetMe() {
    if (!RequireStarted("gdprForgetMe")) return;
    StandInLog::Append(kLogFile, {{"op", "gdpr_forget_me"}});
}

std::string Adjust::GetAdid() { return S().adid; }
std::optional<Attribution> Adjust::GetAttribution() { return S().attribution; }

void Adjust::ScriptAttribution(std::optional<Attribution> attribution) { S().scripted = std::move(attribution); }

}  // namespace engine::sdk::adjust
