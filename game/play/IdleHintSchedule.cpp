/*
 * Rebuilds an ordered map from the schedule text on each call and looks one count up in it;
 * nothing is cached, so a changed text takes effect at the next lookup.
 */
#include "game/play/IdleHintSchedule.h"

#include <charconv>

namespace Quillon {
namespace {

std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

std::optional<int> Integer(std::string_view s) {
    s = Trim(s);
    if (s.empty()) return std::nullopt;
    int value = 0;
    // from_chars reports an overflowing number through ec and stops at the first character that is
    // no digit; comparing end rejects "10s" instead of reading it as 10.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

}  // namespace

std::map<int, int> IdleHintSchedule::Parse(std::string_view text) {
    std::map<int, int> out;
    while (!text.empty()) {
        const auto comma = text.find(',');
        const std::string_view pair = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        // The first dash splits the pair: "-1-10" has an empty count and is skipped, while "1--5"
        // gives -5 seconds.
        const auto dash = pair.find('-');
        if (dash == std::string_view::npos) continue;
        const auto count = Integer(pair.substr(0, dash));
        const auto seconds = Integer(pair.substr(dash + 1));
        if (count && seconds) out.emplace(*count, *seconds);
    }
    return out;
}

std::optional<int> IdleHintSchedule::SecondsFor(std::string_view text, int count) {
    const auto pairs = Parse(text);
    const auto it = pairs.find(count);
    if (it == pairs.end()) return std::nullopt;
    return it->second;
}

}  // namespace Quillon
