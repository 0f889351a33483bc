// The level-host list as the saved "ser.dat" and the hosts' "db/servers"
// answer carry it, read by the game's reader and handed to the data layer.
//   - a list holds 1 to MaxHosts base URLs, each normalised (reading it again
//     changes nothing): https, or http only where curl's reading of the host
//     is the loopback interface; no blanks, controls, query, fragment or user;
//   - the data layer keeps every host the game accepted, and a level path
//     resolved against a host stays on that host;
//   - the list as saved reads back as the same list.

#include "data/provider/ServerProvider.h"
#include "engine/net/Url.h"
#include "game/AppData.h"
#include "game/loading/LevelHostList.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using Client::LevelHostList;

void CheckBaseUrl(const std::string& url) {
    FUZZ_CHECK(LevelHostList::NormalizeBaseUrl(url) == url, "a kept base URL is not in its normal form: " + url);
    const bool secure = url.starts_with("https://");
    FUZZ_CHECK(secure || url.starts_with("http://"), "a kept base URL is neither https nor http: " + url);
    FUZZ_CHECK(url.back() == '/', "a kept base URL does not end in /: " + url);
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        FUZZ_CHECK(u > 0x20 && u < 0x7F && c != '?' && c != '#' && c != '@' && c != '\\',
                   "a kept base URL holds a character it may not: " + url);
    }
    const auto parts = engine::net::ParseUrl(url);
    FUZZ_CHECK(parts.has_value(), "curl cannot read a kept base URL: " + url);
    FUZZ_CHECK(parts->scheme == (secure ? "https" : "http"), "curl reads another scheme in " + url);
    if (!secure) FUZZ_CHECK(engine::net::IsLoopbackHost(parts->host), "plain http to a host that is not loopback: " + url);

    const auto level = lm::ServerProvider::HostUrl(url, "themegroup/s/3/3", true);
    FUZZ_CHECK(level.has_value(), "no level address under " + url);
    const auto levelParts = engine::net::ParseUrl(*level);
    FUZZ_CHECK(levelParts && levelParts->scheme == parts->scheme && levelParts->host == parts->host &&
                   levelParts->port == parts->port,
               "a level address leaves its host: " + *level + " under " + url);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lmfuzz::Setup();
    static const bool prefixSet = [] {
        lm::ServerProvider::SetDatabasePrefix("db");
        return true;
    }();
    (void)prefixSet;

    const auto hosts = Client::AppData::ReadHostList(lmfuzz::AsText(data, size));
    if (!hosts) return 0;
    FUZZ_CHECK(!hosts->empty() && hosts->size() <= LevelHostList::MaxHosts, "a host list of the wrong length");
    for (const auto& url : *hosts) CheckBaseUrl(url);

    lm::ServerProvider::SetDatabaseHosts(*hosts);
    FUZZ_CHECK(lm::ServerProvider::Hosts() == *hosts, "the data layer drops a host the game accepted");

    const auto saved = Client::AppData::ReadHostList(LevelHostList::ToText(*hosts));
    FUZZ_CHECK(saved && *saved == *hosts, "the saved host list does not read back the same");
    return 0;
}
