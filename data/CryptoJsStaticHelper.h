#pragma once
// Passphrase AES text (data/PassphraseAes.h), the level-host copy: an input
// that is not Base64 is reported to the format-error reporter (the
// crash-reporting layer plugs one in at start-up). Pass phrases are settings
// held by the callers. No state besides the reporter; any thread may call.

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "data/PassphraseAes.h"

namespace lm::StaticHelpers {

class CryptoJsStaticHelper {
public:
    static constexpr std::size_t kKeySize = PassphraseAes::kKeySize;
    static constexpr std::size_t kIvSize = PassphraseAes::kIvSize;
    static constexpr std::size_t kSaltSize = PassphraseAes::kSaltSize;

    // The plain text, or the empty text on any failure (PassphraseAes::Decrypt).
    static std::string DecryptAes(std::string_view encryptedString, std::string_view passphrase);

    static void DeriveKeyAndIv(std::span<const std::uint8_t> passphrase, std::span<const std::uint8_t> salt,
                               std::int32_t iterations, std::array<std::uint8_t, kKeySize>& key,
                               std::array<std::uint8_t, kIvSize>& iv) {
        PassphraseAes::DeriveKeyAndIv(passphrase, salt, iterations, key, iv);
    }

    // What the level hosts serve for the plain text (PassphraseAes::Encrypt).
    static std::string EncryptAes(std::string_view plain, std::string_view passphrase) {
        return PassphraseAes::Encrypt(plain, passphrase);
    }
    static std::string EncryptAes(std::string_view plain, std::string_view passphrase,
                                  std::span<const std::uint8_t, kSaltSize> salt) {
        return PassphraseAes::Encrypt(plain, passphrase, salt);
    }

    // Receives (message, cause) for an input that is not Base64; the cause
    // names the decoder's error, never the text or the pass phrase.
    using FormatErrorReporter = std::function<void(std::string_view message, std::string_view cause)>;
    static void SetFormatErrorReporter(FormatErrorReporter reporter);
};

}  // namespace lm::StaticHelpers
