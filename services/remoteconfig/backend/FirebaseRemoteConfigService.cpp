/*
 * Adapts the SDK's static remote-config calls to the service interface. Readings look the key up
 * anew each time, while fetch and activation hand the SDK a wrapper that turns its completion into
 * the interface's result. The wrappers hold the callback alone, not this object, so a completion
 * may arrive after the object is gone.
 */
#include "services/remoteconfig/backend/FirebaseRemoteConfigService.h"

#include "engine/sdk/Firebase.h"

namespace lm {
namespace fb = engine::sdk::firebase;

namespace {
RemoteFetchStatus ToStatus(fb::FetchStatus s) {
    switch (s) {
        case fb::FetchStatus::Success: return RemoteFetchStatus::Success;
        case fb::FetchStatus::Failure: return RemoteFetchStatus::Failure;
        case fb::FetchStatus::Pending: return RemoteFetchStatus::Pending;
    }
    // Reached only for a value outside the enumerators.
    return RemoteFetchStatus::Pending;
}
}  // namespace

bool FirebaseRemoteConfigService::HasValue(const std::string& key) const {
    return fb::RemoteConfig::GetValue(key).has_value();
}

std::optional<std::int64_t> FirebaseRemoteConfigService::GetLong(const std::string& key) const {
    auto v = fb::RemoteConfig::GetValue(key);
    // No value means either an absent key or text that is not an integer; callers tell the two
    // apart with HasValue.
    return v ? v->LongValue() : std::nullopt;
}

std::optional<double> FirebaseRemoteConfigService::GetDouble(const std::string& key) const {
    auto v = fb::RemoteConfig::GetValue(key);
    return v ? v->DoubleValue() : std::nullopt;
}

std::optional<std::string> FirebaseRemoteConfigService::GetString(const std::string& key) const {
    auto v = fb::RemoteConfig::GetValue(key);
    if (!v) return std::nullopt;
    return v->StringValue();
}

void FirebaseRemoteConfigService::FetchAsync(std::chrono::seconds cacheExpiration, FetchCallback done) {
    fb::RemoteConfig::FetchAsync(cacheExpiration, [done = std::move(done)] {
        // The completion carries no result, so the status is read here, once the fetch has ended.
        if (done) done(ToStatus(fb::RemoteConfig::LastFetchStatus()));
    });
}

void FirebaseRemoteConfigService::ActivateAsync(ActivateCallback done) {
    fb::RemoteConfig::ActivateAsync([done = std::move(done)](bool /*changed*/) {
        // Activation makes the fetched values the active ones; they are a
        // fetch's values only when some fetch succeeded.
        if (done) done(fb::RemoteConfig::GetInfo().fetchTimeMs.has_value());
    });
}

RemoteFetchStatus FirebaseRemoteConfigService::LastFetchStatus() const {
    return ToStatus(fb::RemoteConfig::LastFetchStatus());
}

}  // namespace lm
