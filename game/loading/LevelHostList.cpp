/*
 * Turns untrusted lists of level-host URLs into a short list of normalised base URLs, and back
 * into text. Parse reads JSON and passes the array to Filter, which puts each text entry through
 * NormalizeBaseUrl and keeps what comes back. The helpers above it check host, port and loopback
 * form on views into the caller's string, so nothing is copied until a URL is rebuilt. No state is
 * held between calls.
 */
#include "game/loading/LevelHostList.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/core/Log.h"
#include "engine/net/Url.h"

namespace Client {
namespace {

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// With equal sizes the prefix covers the whole text. As above, b must be lower case.
bool EqualsNoCase(std::string_view a, std::string_view b) { return a.size() == b.size() && StartsWithNoCase(a, b); }

// Empty parts are kept, so "a..b" gives "a", "" and "b", and an empty text gives one empty part.
// The callers rely on this to refuse stray dots. The parts are views into s and must not outlive
// it.
std::vector<std::string_view> SplitDots(std::string_view s) {
    std::vector<std::string_view> parts;
    std::size_t pos = 0;
    while (true) {
        const std::size_t dot = s.find('.', pos);
        if (dot == std::string_view::npos) {
            parts.push_back(s.substr(pos));
            return parts;
        }
        parts.push_back(s.substr(pos, dot - pos));
        pos = dot + 1;
    }
}

// Four decimal parts 0-255, the first 127.
bool IsLoopbackIpv4(std::string_view host) {
    const auto parts = SplitDots(host);
    if (parts.size() != 4) return false;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const auto part = parts[i];
        int value = 0;
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        // from_chars stops at the first character it cannot use, so the end test is what refuses
        // "1x". The length limit refuses padded parts such as "0127".
        if (part.empty() || part.size() > 3 || ec != std::errc() || end != part.data() + part.size() || value > 255)
            return false;
        if (i == 0 && value != 127) return false;
    }
    return true;
}

// An empty label fails, which rules out an empty host, a leading dot and a trailing one. Dotted
// IPv4 addresses pass here as ordinary labels.
bool IsValidHostName(std::string_view host) {
    for (auto label : SplitDots(host)) {
        if (label.empty()) return false;
        for (char c : label)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
    }
    return true;
}

// Five digits at most keep the value well inside an int; the range test then refuses 0 and 65536.
// An empty port fails, so "host:" is not accepted.
bool IsValidPort(std::string_view port) {
    if (port.empty() || port.size() > 5) return false;
    int value = 0;
    auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
    return ec == std::errc() && end == port.data() + port.size() && value >= 1 && value <= 65535;
}

}  // namespace

std::optional<std::string> LevelHostList::NormalizeBaseUrl(std::string_view url) {
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        // Runs over the whole URL before it is split, so the later steps see printable ASCII only.
        // An "@" is refused in the path as well as before the host.
        if (u <= 0x20 || u >= 0x7F || c == '\\' || c == '?' || c == '#' || c == '@') return std::nullopt;
    }
    bool secure;
    std::string_view rest;
    if (StartsWithNoCase(url, "https://")) {
        secure = true;
        rest = url.substr(8);
    } else if (StartsWithNoCase(url, "http://")) {
        secure = false;
        rest = url.substr(7);
    } else {
        return std::nullopt;
    }

    const std::size_t slash = rest.find('/');
    // With no slash, substr takes everything up to the end, so the whole rest is the authority.
    const std::string_view authority = rest.substr(0, slash);
    std::string_view path = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);

    std::string_view host, port;
    bool loopback = false;
    // A bracketed address holds colons itself, so the port can only be looked for after the
    // closing bracket. The characters inside are checked here, but not the address grammar;
    // ParseUrl has its say at the end.
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        host = authority.substr(0, close + 1);
        const std::string_view inner = host.substr(1, host.size() - 2);
        if (inner.empty() ||
            !std::all_of(inner.begin(), inner.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.'; }))
            return std::nullopt;
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return std::nullopt;
            port = after.substr(1);
            if (!IsValidPort(port)) return std::nullopt;
        }
        // Only this exact spelling counts as loopback; a longer form of the same address is
        // refused for plain http.
        loopback = inner == "::1";
    } else {
        const std::size_t colon = authority.find(':');
        // Splits at the first colon, so an IPv6 address without brackets fails: "::1" leaves ":1"
        // as the port.
        host = authority.substr(0, colon);
        if (colon != std::string_view::npos) {
            port = authority.substr(colon + 1);
            if (!IsValidPort(port)) return std::nullopt;
        }
        if (!IsValidHostName(host)) return std::nullopt;
        loopback = EqualsNoCase(host, "localhost") || IsLoopbackIpv4(host);
    }
    if (!secure && !loopback) return std::nullopt;

    std::string out = secure ? "https://" : "http://";
    out += authority;
    out += path.empty() ? std::string_view("/") : path;
    if (out.back() != '/') out += '/';
    // The transport must read the same: a URL, and for plain http a loopback host.
    const auto parts = engine::net::ParseUrl(out);
    if (!parts || (!secure && !engine::net::IsLoopbackHost(parts->host))) return std::nullopt;
    return out;
}

std::vector<std::string> LevelHostList::Filter(const engine::Json& entries) {
    std::vector<std::string> out;
    if (!entries.is_array()) return out;
    for (const auto& entry : entries) {
        // The limit counts accepted URLs, so refused entries take no place. Duplicates are not
        // merged and each takes one.
        if (out.size() == MaxHosts) break;
        if (!entry.is_string()) continue;
        if (auto url = NormalizeBaseUrl(entry.get_ref<const std::string&>()))
            out.push_back(std::move(*url));
        else
            engine::Log::Warning("[LevelHostList] refused a host base URL");
    }
    return out;
}

// Goes through JSON so that both kinds of input meet the same rules and limit.
std::vector<std::string> LevelHostList::Filter(const std::vector<std::string>& entries) {
    return Filter(engine::Json(entries));
}

std::optional<std::vector<std::string>> LevelHostList::Parse(std::string_view text) {
    auto json = engine::ParseJson(text);
    if (!json || !json->is_array()) return std::nullopt;
    auto hosts = Filter(*json);
    if (hosts.empty()) return std::nullopt;
    return hosts;
}

// Writes the list as given, without filtering; the rules are applied when Parse reads it back.
std::string LevelHostList::ToText(const std::vector<std::string>& hosts) { return engine::Json(hosts).dump(); }

}  // namespace Client
