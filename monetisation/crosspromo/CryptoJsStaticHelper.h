#pragma once
// Passphrase AES text (data/PassphraseAes.h), the cross-promotion copy: the
// cross-promotion service decrypts its server's answers with it. The same
// algorithm as the level-host copy, but it reports nothing, not even an
// input that is not Base64. No state; any thread may call.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "data/PassphraseAes.h"

namespace lm::Kolbrin::Cryptography {

class CryptoJsStaticHelper {
public:
    // The plain text, or the empty text on any failure.
    static std::string DecryptAes(std::string_view encryptedString, std::string_view passphrase) {
        return PassphraseAes::Decrypt(encryptedString, passphrase);
    }

    static void DeriveKeyAndIv(std::span<const std::uint8_t> passphrase, std::span<const std::uint8_t> salt,
                               std::int32_t iterations, std::array<std::uint8_t, PassphraseAes::kKeySize>& key,
                               std::array<std::uint8_t, PassphraseAes::kIvSize>& iv) {
        PassphraseAes::DeriveKeyAndIv(passphrase, salt, iterations, key, iv);
    }
};

}  // namespace lm::Kolbrin::Cryptography
