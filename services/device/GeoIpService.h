#pragma once
// The geo-IP web service's settings, from the configuration asset
// "GeoIpService" (members "enabled", "url", "key"; --config overrides them).
// The service is asked only when it is enabled with an https URL (http only
// to a loopback host) and a key of six lower-case letters. The key is a
// secret: no log line shows it.

#include <optional>
#include <string>

namespace lm {

struct GeoIpService {
    static constexpr const char* ResourceName = "GeoIpService";

    bool enabled = false;
    std::string url;
    std::string key;

    // The asset's values; a missing asset, or one that is not a JSON object,
    // reads as switched off. Members of another kind read as their defaults.
    static GeoIpService Load();

    // The address of one lookup: the root of the service's host with the
    // query "key=<key>&pretty=true". nullopt when the settings allow no
    // request; then whyNot (when given) says why, without the key.
    std::optional<std::string> RequestUrl(std::string* whyNot = nullptr) const;
};

}  // namespace lm
