/*
 * Splits and resolves URLs by handing the text to curl's URL parser and copying the results into
 * std::string. ParseUrl and ResolveUrl each make sure curl is set up, refuse embedded NULs and
 * work on a handle of their own that is freed on every return. IsLoopbackHost needs no curl and
 * judges the host text alone, without a name lookup.
 */
#include "engine/net/Url.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "engine/net/detail/CurlGlobal.h"

namespace engine::net {
namespace {
struct UrlDeleter {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;

// curl allocates the text, so it is copied and given back with curl_free. A part the URL lacks
// comes out as nullopt.
std::optional<std::string> Part(CURLU* u, CURLUPart part, unsigned flags = 0) {
    char* out = nullptr;
    if (curl_url_get(u, part, &out, flags) != CURLUE_OK || !out) return std::nullopt;
    std::string s(out);
    curl_free(out);
    return s;
}

// curl takes C strings: anything behind a NUL would be cut off unnoticed.
bool HasNul(std::string_view s) { return s.find('\0') != std::string_view::npos; }
}  // namespace

std::optional<UrlParts> ParseUrl(std::string_view url) {
    detail::CurlGlobal::Ensure();
    if (HasNul(url)) return std::nullopt;
    UrlHandle u(curl_url());
    if (!u) return std::nullopt;
    const std::string text(url);
    if (curl_url_set(u.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) return std::nullopt;
    UrlParts parts;
    auto scheme = Part(u.get(), CURLUPART_SCHEME);
    auto host = Part(u.get(), CURLUPART_HOST);
    if (!scheme || !host || host->empty()) return std::nullopt;
    parts.scheme = *scheme;
    std::transform(parts.scheme.begin(), parts.scheme.end(), parts.scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    parts.host = *host;
    if (auto port = Part(u.get(), CURLUPART_PORT)) parts.port = std::move(*port);
    auto path = Part(u.get(), CURLUPART_PATH);
    parts.path = path && !path->empty() ? std::move(*path) : std::string(1, '/');
    return parts;
}

std::optional<std::string> ResolveUrl(std::string_view base, std::string_view reference) {
    detail::CurlGlobal::Ensure();
    if (HasNul(base) || HasNul(reference)) return std::nullopt;
    UrlHandle u(curl_url());
    if (!u) return std::nullopt;
    const std::string b(base), r(reference);
    if (curl_url_set(u.get(), CURLUPART_URL, b.c_str(), 0) != CURLUE_OK) return std::nullopt;
    // With a URL already set, a second one is resolved against it.
    if (curl_url_set(u.get(), CURLUPART_URL, r.c_str(), 0) != CURLUE_OK) return std::nullopt;
    return Part(u.get(), CURLUPART_URL);
}

bool IsLoopbackHost(std::string_view host) {
    std::string h(host);
    std::transform(h.begin(), h.end(), h.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (h == "localhost") return true;
    // Both spellings count, since ParseUrl keeps an IPv6 literal's brackets.
    if (h == "[::1]" || h == "::1") return true;
    in_addr v4{};
    if (inet_pton(AF_INET, h.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    return false;
}

}  // namespace engine::net
