#pragma once
// Text decoding for the providers: everything comes out as UTF-8.

#include <string>
#include <string_view>

namespace lm::detail {

// A text file's bytes: a byte-order mark selects UTF-8, UTF-16 or UTF-32 and
// is dropped; without one the bytes are taken as UTF-8.
std::string DecodeFileText(std::string bytes);

// An HTTP body in the charset its Content-Type names (UTF-8 when it names
// none): UTF-8, US-ASCII, ISO-8859-1 and UTF-16 are converted; others are
// passed through unchanged.
std::string DecodeBodyText(std::string body, std::string_view contentType);

}  // namespace lm::detail
