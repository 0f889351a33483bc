#pragma once
// Text helpers of the analytics adapters. Lengths count characters (Unicode
// code points of the UTF-8 text), so a split never cuts a character in two.

#include <cstddef>
#include <string>
#include <vector>

#include "services/analytics/AnalyticsParams.h"

namespace lm {

class AnalyticsTools {
public:
    AnalyticsTools() = delete;

    // Every text value longer than maxLength characters is replaced, where it
    // stood, by pieces of maxLength characters (the last shorter) under the
    // name followed by "_" and the piece number from 0; other values stay.
    static void ValidateParametersLength(AnalyticsParams& parameters, std::size_t maxLength);

    // Consecutive pieces of maxLength characters, the last shorter; an empty
    // text gives no piece.
    static std::vector<std::string> Split(const std::string& text, std::size_t maxLength);
    static std::size_t Length(const std::string& text);

    // A stand-in for a credential in analytics: "sha256:" and the hex digest;
    // the empty text for an empty one.
    static std::string Hash(const std::string& secret);
};

}  // namespace lm
