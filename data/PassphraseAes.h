#pragma once
// Passphrase AES text: the salted format of `openssl enc -aes-256-cbc -md md5 -a`,
// which CryptoJS's AES with a pass phrase also writes.
//
//   Base64( 8-byte marker ("Salted__") | 8-byte salt | AES-256-CBC ciphertext, PKCS#7 )
//   key and IV from the pass phrase and the salt by EVP_BytesToKey with MD5, one iteration.
//
// The algorithm behind both CryptoJsStaticHelper copies (the level hosts'
// and the cross-promotion server's), which differ only in what they report.
// No state; any thread may call.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace lm {

class PassphraseAes {
public:
    static constexpr std::size_t kKeySize = 32;
    static constexpr std::size_t kIvSize = 16;
    static constexpr std::size_t kSaltSize = 8;

    PassphraseAes() = delete;

    // The plain text, or the empty text on any failure (not Base64, too short,
    // not whole blocks, bad padding as a wrong pass phrase gives). Never throws.
    // The plain bytes are read as UTF-8; a leading byte-order mark selects
    // UTF-8, UTF-16 or UTF-32 and is dropped; bad sequences become U+FFFD.
    // For an input that is not Base64, *notBase64 (when given) receives the
    // decoder's reason, which names neither the text nor the pass phrase.
    static std::string Decrypt(std::string_view encryptedString, std::string_view passphrase,
                               std::string* notBase64 = nullptr);

    // EVP_BytesToKey with MD5: blocks of MD5^iterations(previous block | pass phrase | salt)
    // until 48 bytes; key = bytes 0..31, iv = bytes 32..47. An empty salt means none;
    // fewer than one iteration counts as one.
    static void DeriveKeyAndIv(std::span<const std::uint8_t> passphrase, std::span<const std::uint8_t> salt,
                               std::int32_t iterations, std::array<std::uint8_t, kKeySize>& key,
                               std::array<std::uint8_t, kIvSize>& iv);

    // The text `openssl enc -aes-256-cbc -md md5 -a` writes for the plain text:
    // Base64 in lines of 64 characters, each ending in "\n". A random salt from
    // the system's generator; empty text when encryption fails.
    static std::string Encrypt(std::string_view plain, std::string_view passphrase);
    // The same with a given salt (as `openssl enc -S <hex>`).
    static std::string Encrypt(std::string_view plain, std::string_view passphrase,
                               std::span<const std::uint8_t, kSaltSize> salt);
};

}  // namespace lm
