#pragma once
// The device's remote-config service as the back end uses it. An adapter over
// the SDK stand-in implements it.
//
// Values: the service keeps fetched and active values apart; every reading
// below is of the active values. Asynchronous operations never call back
// inside the call: their callbacks run later on the main thread (the back end
// also hands them to engine::MainThreadQueue, so a callback from another
// thread is safe).

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace lm {

enum class RemoteFetchStatus { Success, Failure, Pending };

class IRemoteConfigService {
public:
    using FetchCallback = std::function<void(RemoteFetchStatus)>;
    using ActivateCallback = std::function<void(bool activated)>;

    virtual ~IRemoteConfigService() = default;

    // Whether the active values hold the key.
    virtual bool HasValue(const std::string& key) const = 0;
    // The active value read as a whole decimal 64-bit integer; no value when the
    // key is absent or its text is not such a number.
    virtual std::optional<std::int64_t> GetLong(const std::string& key) const = 0;
    // The active value read as a number; no value when absent or not a number.
    virtual std::optional<double> GetDouble(const std::string& key) const = 0;
    // The active value as text; no value when absent.
    virtual std::optional<std::string> GetString(const std::string& key) const = 0;

    // Asks for fresh values; cached ones older than cacheExpiration are not
    // used (zero: always fetch). The callback gets the status that
    // LastFetchStatus() reports afterwards.
    virtual void FetchAsync(std::chrono::seconds cacheExpiration, FetchCallback done) = 0;
    // Makes the last fetched values the active ones. The callback gets true
    // when the values of the last successful fetch (this run's or an earlier
    // run's) are active afterwards, also when they already were; false when
    // there were none or they could not be made active.
    virtual void ActivateAsync(ActivateCallback done) = 0;
    virtual RemoteFetchStatus LastFetchStatus() const = 0;
};

}  // namespace lm
