#pragma once
// URL parsing and reference resolution (RFC 3986), on curl's URL parser.

#include <optional>
#include <string>
#include <string_view>

namespace engine::net {

struct UrlParts {
    std::string scheme;  // lower case
    std::string host;    // as written; an IPv6 literal keeps its brackets
    std::string port;    // empty when not given
    std::string path;    // "/" at least
};

// The parts of an absolute URL; nullopt when the text is not one.
std::optional<UrlParts> ParseUrl(std::string_view url);

// The reference resolved against the base URL; nullopt when either is unusable.
std::optional<std::string> ResolveUrl(std::string_view base, std::string_view reference);

// 127.0.0.0/8, "localhost" and ::1.
bool IsLoopbackHost(std::string_view host);

}  // namespace engine::net
