/*
 * Plays the device's remote-config service and its start-up with results set by the test. Values
 * move in two steps: a successful fetch copies server into fetched, and a successful activation
 * copies fetched into active, which is what the getters read. Completions of both calls pass
 * through Deliver, which posts them to the main-thread queue, runs them at once or keeps them in
 * held for Release. The start-up fake raises its event once, on the first MarkInitialized.
 */
#pragma once
// A scripted remote-config service for tests: values are texts, as the device
// service keeps them; fetch and activation results are chosen by the test and
// delivered on the next frame (or inside the call, or by hand).

#include <charconv>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/MainThreadQueue.h"
#include "services/remoteconfig/backend/IRemoteConfigService.h"
#include "services/remoteconfig/backend/IServiceStartup.h"

namespace lmtest {

// Accepts a text only if the number fills it: "12abc" stops at the a and gives nothing, as does a
// number too large for 64 bits.
inline std::optional<std::int64_t> ParseLong(const std::string& text) {
    std::int64_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

inline std::optional<double> ParseDouble(const std::string& text) {
    // For an empty text strtod reads nothing and its end pointer equals the end of the text, so
    // without this check "" would pass as 0.
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size()) return std::nullopt;
    return v;
}

class FakeRemoteConfigService : public lm::IRemoteConfigService {
public:
    enum class Delivery { NextFrame, Inline, ByHand };
    using Values = std::map<std::string, std::string>;

    Values active;                   // what the getters read
    Values server;                   // what a successful fetch brings
    // Kept after activation, so activating again without a new fetch still succeeds.
    std::optional<Values> fetched;   // fetched, not yet activated
    lm::RemoteFetchStatus fetchResult = lm::RemoteFetchStatus::Success;
    bool activationFails = false;
    Delivery delivery = Delivery::NextFrame;

    // Counts calls as they are made, including those whose completion is still held back.
    int fetchCalls = 0;
    int activateCalls = 0;
    std::optional<std::chrono::seconds> lastCacheExpiration;

    bool HasValue(const std::string& key) const override { return active.count(key) > 0; }
    std::optional<std::int64_t> GetLong(const std::string& key) const override {
        auto it = active.find(key);
        return it == active.end() ? std::nullopt : ParseLong(it->second);
    }
    std::optional<double> GetDouble(const std::string& key) const override {
        auto it = active.find(key);
        return it == active.end() ? std::nullopt : ParseDouble(it->second);
    }
    std::optional<std::string> GetString(const std::string& key) const override {
        auto it = active.find(key);
        if (it == active.end()) return std::nullopt;
        return it->second;
    }

    void FetchAsync(std::chrono::seconds cacheExpiration, FetchCallback done) override {
        ++fetchCalls;
        lastCacheExpiration = cacheExpiration;
        // The result is read when the completion runs, not when the fetch is asked for, so a test
        // can still change fetchResult while it is held. The completion captures this, so the
        // service has to live until it has run.
        Deliver([this, done] {
            _last = fetchResult;
            // A failed fetch leaves the values of an earlier one in place, ready to be activated.
            if (fetchResult == lm::RemoteFetchStatus::Success) fetched = server;
            done(fetchResult);
        });
    }
    void ActivateAsync(ActivateCallback done) override {
        ++activateCalls;
        Deliver([this, done] {
            // False until some fetch has succeeded, whatever activationFails says.
            const bool ok = fetched.has_value() && !activationFails;
            if (ok) active = *fetched;
            done(ok);
        });
    }
    lm::RemoteFetchStatus LastFetchStatus() const override { return _last; }

    // Runs the completions held back with Delivery::ByHand, in the given order.
    void Release(std::size_t index) {
        auto f = std::move(held.at(index));
        // Taken out before it runs, because the completion may start another call that adds to
        // held. Later indexes move down by one, and at throws on an index out of range.
        held.erase(held.begin() + static_cast<long>(index));
        f();
    }
    std::vector<std::function<void()>> held;

private:
    void Deliver(std::function<void()> f) {
        switch (delivery) {
            case Delivery::NextFrame: engine::MainThreadQueue::Post(std::move(f)); break;
            // The callback runs before FetchAsync or ActivateAsync returns to its caller.
            case Delivery::Inline: f(); break;
            case Delivery::ByHand: held.push_back(std::move(f)); break;
        }
    }
    // Stays Pending until the first fetch completes. Starting a fetch does not change it.
    lm::RemoteFetchStatus _last = lm::RemoteFetchStatus::Pending;
};

inline void PrintTo(FakeRemoteConfigService::Delivery d, std::ostream* os) {
    *os << (d == FakeRemoteConfigService::Delivery::NextFrame ? "next frame"
            : d == FakeRemoteConfigService::Delivery::Inline  ? "inline"
                                                              : "by hand");
}

class FakeStartup : public lm::IServiceStartup {
public:
    bool initialized = false;
    bool IsInitialized() const override { return initialized; }
    // A handler connected after MarkInitialized is not called for it, so the subscriber has to
    // look at IsInitialized as well.
    engine::Connection SubscribeInitialized(std::function<void()> handler) override {
        return _event.Connect([h = std::move(handler)] { h(); });
    }
    void MarkInitialized() {
        if (initialized) return;
        // Set before the event, so handlers that ask IsInitialized already see true.
        initialized = true;
        _event();
    }

private:
    engine::Event<> _event;
};

}  // namespace lmtest
