/*
 * Turns counts into counter text, using localised patterns from 1000 on and falling back to plain
 * digits when a pattern is missing or does not format.
 */
#include "game/economy/CurrencyExtensions.h"

#include "runtime/extensions/StringExtensions.h"
#include "runtime/extensions/TextFormat.h"

namespace Client {

std::string CurrencyExtensions::ToCurrencyString(std::int64_t count) {
    if (count < 1000) return std::to_string(count);
    const std::string pattern =
        lm::StringExtensions::Translate(count < 1000000 ? "currency_format_less" : "currency_format_more", true);
    if (pattern.empty()) return std::to_string(count);
    return lm::FormatArg(count).Formatted(pattern).value_or(std::to_string(count));
}

std::string CurrencyExtensions::ToCurrencyString(std::int64_t count, std::string_view format) {
    return lm::FormatText(format, ToCurrencyString(count));
}

// Whole division cuts rather than rounds: 12999 gives "12K", and 1500000 gives "1500K".
std::string CurrencyExtensions::ToKString(std::int64_t count) {
    if (count < 10000) return ToCurrencyString(count);
    return std::to_string(count / 1000) + "K";
}

}  // namespace Client
