/*
 * Puts recorders in the place of the analytics adapters and Firebase services, so that tests can
 * compare what was sent, in which order and on which thread. InstallRecorders registers factories
 * with AnalyticsManager and so has to run before the manager creates its adapters; the adapters
 * then write into one shared Journal. Recorder finds such an adapter again, and the test can delay
 * its answers and release them with Start and Take. The Firebase fakes keep their own records and
 * fire their events when the test says so. LogCapture alone takes a lock; the other recorders
 * expect calls from one thread at a time.
 */
#pragma once
// Recording adapters, a scripted Firebase service and a log capture for the
// analytics tests.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/analytics/IAnalyticsPlatform.h"
#include "services/analytics/backend/IFirebaseAnalyticsService.h"
#include "services/analytics/backend/IFirebaseMessagingService.h"

namespace lm {
// GoogleTest uses these overloads in its failure messages. Strings are quoted and other values
// carry the index of their variant alternative, so two values with the same text but different
// types can be told apart.
inline void PrintTo(const AnalyticsValue& v, std::ostream* os) {
    if (std::holds_alternative<std::string>(v))
        *os << '"' << std::get<std::string>(v) << '"';
    else
        *os << ToText(v) << " (kind " << v.index() << ")";
}
inline void PrintTo(const AnalyticsParams& p, std::ostream* os) {
    *os << "{";
    // Puts the comma before every entry but the first, so an empty map prints as {}.
    bool first = true;
    for (const auto& [name, value] : p) {
        *os << (first ? "" : ", ") << name << ": ";
        PrintTo(value, os);
        first = false;
    }
    *os << "}";
}
}  // namespace lm

namespace lmtest {

// One call an adapter received.
struct Recorded {
    std::string platform;
    std::string op;  // "event", "purchase", "rewarded", "interstitial", "banner", "property", "user_id", "forget"
    std::string name;
    lm::AnalyticsParams params;  // event parameters, or the additional parameters of a purchase or impression
    // Tells a null pointer from an empty map, since both leave params empty. Events and user
    // properties always pass a map, so it is true for them.
    bool hasAdditional = false;
    std::string placement;
    double revenue = 0.0;
    // The thread that called the adapter, for tests of where calls are made.
    std::thread::id thread;
};

struct Journal {
    std::vector<Recorded> calls;
    // An empty platform name selects the events of all adapters. The result is a copy and stays
    // valid while further calls are recorded.
    std::vector<Recorded> Events(const std::string& platform = "") const {
        std::vector<Recorded> out;
        for (const auto& c : calls)
            if (c.op == "event" && (platform.empty() || c.platform == platform)) out.push_back(c);
        return out;
    }
    std::vector<std::string> EventNames(const std::string& platform = "") const {
        std::vector<std::string> out;
        for (const auto& c : Events(platform)) out.push_back(c.name);
        return out;
    }
};

// An adapter that records every call. It answers Initialize at once (or
// fails, or waits for Start()); it takes events at once, or, while `holding`,
// keeps their taken-callbacks until Take().
class RecordingPlatform : public lm::IAnalyticsPlatform {
public:
    // Inline reports success inside Initialize, Fail reports failure there and leaves the adapter
    // uninitialized, and ByHand keeps the callback until Start.
    enum class InitMode { Inline, Fail, ByHand };

    RecordingPlatform(std::string name, std::shared_ptr<Journal> journal) : _name(std::move(name)), _journal(journal) {}

    // Read when Initialize runs, so it has to be set before that; a later change does not affect a
    // callback already kept.
    InitMode initMode = InitMode::Inline;
    bool holding = false;
    bool initialized = false;

    // The flag is set first, so that code run by the callback already finds the adapter
    // initialized. The exchange empties the member before the call, so a second Start does not
    // report again. Without a kept callback only the flag changes.
    void Start() {
        initialized = true;
        if (auto cb = std::exchange(_init, nullptr)) cb(true);
    }
    // Holding ends before the callbacks run, so events they log are taken at once. The list is
    // moved out first, because a callback that turns holding on again could otherwise add to the
    // list being walked.
    void Take() {
        holding = false;
        auto taken = std::move(_heldTaken);
        _heldTaken.clear();
        for (auto& t : taken)
            if (t) t();
    }

    bool IsInitialized() const override { return initialized; }
    void Initialize(InitCallback cb) override {
        switch (initMode) {
            case InitMode::Inline: initialized = true; cb(true); break;
            case InitMode::Fail: cb(false); break;
            case InitMode::ByHand: _init = std::move(cb); break;
        }
    }
    void LogEvent(const std::string& eventKey, const lm::AnalyticsParams& parameters, TakenCallback onTaken) override {
        // Recorded before anything else, so a held event is already in the journal; holding delays
        // only the news that it was taken.
        Record("event", eventKey, &parameters);
        if (holding)
            _heldTaken.push_back(std::move(onTaken));
        else if (onTaken)
            onTaken();
    }
    void SendPurchaseEvent(const lm::KolbrinProduct& product, const lm::AnalyticsParams* additional) override {
        // A purchase goes into the journal under its product id, while the ad impressions below
        // use the name of the ad network.
        Record("purchase", product.ProductDefinition.id, additional);
    }
    void SendAdRewardedImpression(const lm::IAdInfo& ad, const std::string& placement,
                                  const lm::AnalyticsParams* additional) override {
        Record("rewarded", ad.NetworkName(), additional, placement, ad.Revenue());
    }
    void SendAdInterstitialImpression(const lm::IAdInfo& ad, const std::string& placement,
                                      const lm::AnalyticsParams* additional) override {
        Record("interstitial", ad.NetworkName(), additional, placement, ad.Revenue());
    }
    void SendAdBannerImpression(const lm::IAdInfo& ad, const lm::AnalyticsParams* additional) override {
        Record("banner", ad.NetworkName(), additional, "", ad.Revenue());
    }
    void SetUserProperty(const std::string& name, const std::string& property) override {
        // The value travels as a map of one entry under the property's own name. The map is local,
        // which is fine because Record copies it.
        lm::AnalyticsParams p{{name, property}};
        Record("property", name, &p);
    }
    void SetUserId(const std::string& id) override { Record("user_id", id, nullptr); }
    void FogetMe() override { Record("forget", "", nullptr); }

private:
    // Every recorded call goes through here. The parameters are copied, as the pointer need not
    // outlive the call, and a null pointer is noted as hasAdditional = false.
    void Record(const std::string& op, const std::string& name, const lm::AnalyticsParams* params,
                const std::string& placement = "", double revenue = 0.0) {
        Recorded r;
        r.platform = _name;
        r.op = op;
        r.name = name;
        if (params) r.params = *params;
        r.hasAdditional = params != nullptr;
        r.placement = placement;
        r.revenue = revenue;
        r.thread = std::this_thread::get_id();
        _journal->calls.push_back(std::move(r));
    }

    std::string _name;
    std::shared_ptr<Journal> _journal;
    InitCallback _init;
    std::vector<TakenCallback> _heldTaken;
};

// Installs recording adapters for the given flags; returns the journal.
inline std::shared_ptr<Journal> InstallRecorders(std::initializer_list<lm::AnalyticPlatforms> flags) {
    auto journal = std::make_shared<Journal>();
    for (auto flag : flags) {
        // The factory holds its own share of the journal, so the journal lives as long as the
        // factory does, and adapters made later write into the same one.
        lm::AnalyticsManager::SetPlatformFactory(flag, [journal, flag] {
            return std::make_shared<RecordingPlatform>(lm::AnalyticPlatformName(flag), journal);
        });
    }
    return journal;
}

// Null when the manager has no adapter for the flag or when the adapter is not a recorder.
inline std::shared_ptr<RecordingPlatform> Recorder(lm::AnalyticPlatforms flag) {
    return std::dynamic_pointer_cast<RecordingPlatform>(lm::AnalyticsManager::Platform(flag));
}

// A Firebase Analytics service that records what it is given, fully ready
// when the test says so.
class FakeFirebaseAnalytics : public lm::IFirebaseAnalyticsService {
public:
    struct Call {
        std::string op;  // "event", "property", "user_id", "reset", "collection"
        std::string name;
        std::vector<Parameter> parameters;
        // Tells the two LogEvent overloads apart, since an empty parameter list could come from
        // either of them.
        bool byNameAlone = false;
        std::string value;
    };
    std::vector<Call> calls;
    bool fullReady = false;

    // The flag changes before the event fires, so that handlers asking IsFullReady get true.
    void MakeFullReady() {
        fullReady = true;
        _ready();
    }
    std::vector<std::string> EventNames() const {
        std::vector<std::string> out;
        for (const auto& c : calls)
            if (c.op == "event") out.push_back(c.name);
        return out;
    }

    bool IsFullReady() const override { return fullReady; }
    engine::Connection SubscribeFullReady(std::function<void()> handler) override {
        return _ready.Connect(std::move(handler));
    }
    void LogEvent(const std::string& name) override { calls.push_back({"event", name, {}, true, ""}); }
    void LogEvent(const std::string& name, const std::vector<Parameter>& parameters) override {
        calls.push_back({"event", name, parameters, false, ""});
    }
    void SetUserProperty(const std::string& name, const std::string& value) override {
        calls.push_back({"property", name, {}, false, value});
    }
    void SetUserId(const std::string& id) override { calls.push_back({"user_id", "", {}, false, id}); }
    void ResetAnalyticsData() override { calls.push_back({"reset", "", {}, false, ""}); }
    void SetAnalyticsCollectionEnabled(bool enabled) override {
        // The switch is kept as the text "on" or "off", so it fits the value field that the other
        // calls use.
        calls.push_back({"collection", "", {}, false, enabled ? "on" : "off"});
    }

private:
    engine::Event<> _ready;
};

class FakeFirebaseMessaging : public lm::IFirebaseMessagingService {
public:
    bool registrationOnInit = false;
    // Empty unless the test sets it; GetTokenAsync hands it on as it is, so the empty case plays a
    // service without a token.
    std::optional<std::string> token;
    void SetTokenRegistrationOnInitEnabled(bool enabled) override { registrationOnInit = enabled; }
    // Answers inside the call and on the caller's thread, so a test does not have to wait for it.
    void GetTokenAsync(std::function<void(std::optional<std::string>)> onDone) override { onDone(token); }
    engine::Connection SubscribeTokenReceived(std::function<void(const std::string&)> handler) override {
        // The event passes its text by value, so a small wrapper fits it to a handler that takes a
        // reference. The handler is moved into the wrapper and lives as long as that does.
        return received.Connect([h = std::move(handler)](std::string t) { h(t); });
    }
    // Public so that the test can fire it itself and play the arrival of a new token.
    engine::Event<std::string> received;
};

// Collects log lines while it lives; safe from any thread.
class LogCapture {
public:
    LogCapture() {
        // The sink keeps a pointer to this object, so the object must not move while it is
        // installed. The line is only a view and is copied, since its text may be gone after the
        // call. Use one capture at a time: the first to be destroyed clears the sink, whoever set
        // it.
        engine::Log::SetSink([this](engine::LogLevel level, std::string_view line) {
            std::lock_guard lock(_m);
            _lines.push_back({level, std::string(line)});
        });
    }
    // The sink is removed before the lock and the lines are destroyed, as it uses both.
    ~LogCapture() { engine::Log::SetSink({}); }
    // Looks for the text within single lines, so a text spread over two lines is not found. The
    // comparison with atLeast relies on the log levels being ordered by severity.
    bool Contains(const std::string& text, engine::LogLevel atLeast = engine::LogLevel::Debug) const {
        std::lock_guard lock(_m);
        for (const auto& [level, line] : _lines)
            if (level >= atLeast && line.find(text) != std::string::npos) return true;
        return false;
    }
    std::size_t Count(const std::string& text) const {
        std::lock_guard lock(_m);
        std::size_t n = 0;
        // Counts lines and not occurrences: a line that holds the text twice adds one.
        for (const auto& [level, line] : _lines) n += line.find(text) != std::string::npos ? 1 : 0;
        return n;
    }

private:
    mutable std::mutex _m;
    std::vector<std::pair<engine::LogLevel, std::string>> _lines;
};

}  // namespace lmtest
