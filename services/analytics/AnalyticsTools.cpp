/*
 * Measures and splits UTF-8 text by character, applies that limit to event parameters, and hashes
 * secrets into hex text. Length and Split both count the bytes that are not continuation bytes, so
 * they agree on what a character is. ValidateParametersLength uses Length to find long values and
 * Split to cut them.
 */
#include "services/analytics/AnalyticsTools.h"

#include <openssl/evp.h>

#include <fmt/format.h>

#include <algorithm>
#include <utility>

namespace lm {

namespace {
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }
}  // namespace

std::size_t AnalyticsTools::Length(const std::string& text) {
    std::size_t n = 0;
    for (unsigned char c : text) n += IsContinuation(c) ? 0 : 1;
    return n;
}

std::vector<std::string> AnalyticsTools::Split(const std::string& text, std::size_t maxLength) {
    std::vector<std::string> pieces;
    // With a limit of 0 the inner loop would break at a lead byte before taking anything, so start
    // would never advance.
    if (maxLength == 0) return pieces;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = start;
        std::size_t chars = 0;
        while (end < text.size()) {
            if (!IsContinuation(static_cast<unsigned char>(text[end]))) {
                // Stopping at the lead byte of the next character keeps continuation bytes with
                // their own character: "aéb" with a limit of 2 gives "aé" (3 bytes) and "b".
                if (chars == maxLength) break;
                ++chars;
            }
            ++end;
        }
        pieces.push_back(text.substr(start, end - start));
        start = end;
    }
    return pieces;
}

void AnalyticsTools::ValidateParametersLength(AnalyticsParams& parameters, std::size_t maxLength) {
    // A text of at most maxLength bytes has at most maxLength characters: only
    // longer ones are counted.
    const auto isLong = [maxLength](const AnalyticsValue& value) {
        const auto* text = std::get_if<std::string>(&value);
        return text && text->size() > maxLength && Length(*text) > maxLength;
    };
    if (std::none_of(parameters.begin(), parameters.end(), [&](const auto& e) { return isLong(e.second); })) return;
    AnalyticsParams fixed;
    // The taken vector lives for the whole loop, so its values can be moved into fixed, which is
    // built in the same order.
    for (auto& [name, value] : parameters.TakeEntries()) {
        if (!isLong(value)) {
            fixed.Set(name, std::move(value));
            continue;
        }
        auto pieces = Split(std::get<std::string>(value), maxLength);
        for (std::size_t i = 0; i < pieces.size(); ++i)
            fixed.Set(fmt::format("{0}_{1}", name, i), AnalyticsValue(std::move(pieces[i])));
    }
    parameters = std::move(fixed);
}

std::string AnalyticsTools::Hash(const std::string& secret) {
    if (secret.empty()) return {};
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    // A failed digest gives the bare prefix, never the secret. On success SHA-256 yields 32 bytes,
    // so 64 hex digits follow the prefix.
    if (EVP_Digest(secret.data(), secret.size(), digest, &size, EVP_sha256(), nullptr) != 1) return "sha256:";
    std::string out = "sha256:";
    for (unsigned int i = 0; i < size; ++i) out += fmt::format("{:02x}", digest[i]);
    return out;
}

}  // namespace lm
