#pragma once
// Counts as the counters show them, in the invariant culture ("," between
// thousands, "." before decimals).
//
//   ToCurrencyString(999)      "999"
//   ToCurrencyString(1500)     the "currency_format_less" pattern: "1,500" in English
//   ToCurrencyString(2500000)  the "currency_format_more" pattern: "2.5M" in English
//   ToKString(12345)           "12K" (from 10000 on: whole thousands and "K")

#include <cstdint>
#include <string>
#include <string_view>

namespace Client {

class CurrencyExtensions {
public:
    CurrencyExtensions() = delete;

    // Below 1000 the plain decimal; otherwise the localised pattern for
    // counts below 1,000,000 or from 1,000,000 on (a pattern that does not
    // format, or a table without it, gives the plain decimal).
    static std::string ToCurrencyString(std::int64_t count);
    // The format with {0} replaced by ToCurrencyString(count).
    static std::string ToCurrencyString(std::int64_t count, std::string_view format);
    // Below 10000 ToCurrencyString; otherwise count / 1000 (whole part) and "K".
    static std::string ToKString(std::int64_t count);
};

}  // namespace Client
