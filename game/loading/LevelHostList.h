#pragma once
// The level-host list as the saved file "ser.dat" and the hosts' "db/servers"
// answer carry it: a JSON array of base URLs. Only base URLs that the game
// may talk to are kept, normalised, at most MaxHosts of them:
//   https://<host>[:port][/path]             any host name or address
//   http://<loopback>[:port][/path]          127.0.0.0/8, localhost, [::1]
// normalised to a lower-case scheme and a path ending in "/". A base URL with
// user info, a query, a fragment, blanks or control characters is refused, and
// so is one the transport's URL reader cannot read the same way.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/Json.h"

namespace Client {

class LevelHostList {
public:
    LevelHostList() = delete;

    static constexpr std::size_t MaxHosts = 8;

    // The normalised base URL, or nullopt when it is not one the game accepts.
    static std::optional<std::string> NormalizeBaseUrl(std::string_view url);
    // The accepted entries in order (non-texts and refused URLs dropped), at most MaxHosts.
    static std::vector<std::string> Filter(const engine::Json& entries);
    static std::vector<std::string> Filter(const std::vector<std::string>& entries);
    // A file or answer text as a host list: nullopt when it is not a JSON
    // array or keeps no entry, so the hosts in use stay.
    static std::optional<std::vector<std::string>> Parse(std::string_view text);
    // The file's text for a list.
    static std::string ToText(const std::vector<std::string>& hosts);
};

}  // namespace Client
