/*
 * Turns pass-phrase-encrypted Base64 text into plain text and back. Both directions derive the key
 * and IV from the pass phrase and the salt carried in the text, with one digest iteration, and run
 * the same cipher routine, so a change to the derivation or the layout must be made on both sides.
 * Failures come back as empty text, and OpenSSL's error queue is cleared on the failing paths so
 * that later calls do not meet stale entries.
 */
#include "data/PassphraseAes.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "data/provider/TextEncoding.h"
#include "engine/core/Log.h"
#include "engine/core/Utf8.h"

namespace lm {

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::string_view kMarker = "Salted__";
constexpr std::size_t kBlock = 16;

bool IsBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// Standard Base64 with padding; white space is ignored. nullopt with the
// reason in *error for anything else.
std::optional<Bytes> DecodeBase64(std::string_view text, std::string* error) {
    std::string clean;
    clean.reserve(text.size());
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        clean.push_back(c);
    }
    if (clean.size() % 4 != 0) {
        *error = "the Base64 length is not a multiple of 4";
        return std::nullopt;
    }
    // At most two trailing '=' count as padding. Further ones meet the alphabet check below, so
    // "A===" is refused at its second character.
    std::size_t pad = 0;
    while (pad < 2 && pad < clean.size() && clean[clean.size() - 1 - pad] == '=') ++pad;
    for (std::size_t i = 0; i < clean.size() - pad; ++i) {
        if (!IsBase64Char(clean[i])) {
            *error = "a character outside the Base64 alphabet";
            return std::nullopt;
        }
    }
    Bytes out(clean.size() / 4 * 3);
    // Empty text decodes to no bytes and is no Base64 error; Decrypt then turns it away as too
    // short, without a reason in notBase64.
    if (clean.empty()) return out;
    const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(clean.data()),
                                  static_cast<int>(clean.size()));
    if (n < 0 || static_cast<std::size_t>(n) != out.size()) {
        ERR_clear_error();
        *error = "the Base64 decoder refused the text";
        return std::nullopt;
    }
    // The decoder counts padding as zero bytes: "QUI=" gives 3 bytes, and dropping one for its '='
    // leaves the 2 real ones.
    out.resize(out.size() - pad);
    return out;
}

std::string EncodeBase64Lines(const Bytes& bytes) {
    // Each 3 bytes, or a remainder, become 4 characters: 32 bytes give 4 * 11 = 44. The NUL that
    // OpenSSL writes after them lands on the string's own terminator.
    std::string flat(4 * ((bytes.size() + 2) / 3), '\0');
    const int n =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(flat.data()), bytes.data(), static_cast<int>(bytes.size()));
    flat.resize(static_cast<std::size_t>(n));
    std::string out;
    out.reserve(flat.size() + flat.size() / 64 + 1);
    for (std::size_t i = 0; i < flat.size(); i += 64) {
        // append stops at the end of the text, so 88 characters become lines of 64 and 24.
        out.append(flat, i, 64);
        out.push_back('\n');
    }
    return out;
}

// The view borrows the bytes, so their owner must outlive it.
std::string_view AsText(const std::uint8_t* p, std::size_t n) { return {reinterpret_cast<const char*>(p), n}; }

// A byte-order mark selects UTF-8, UTF-16 or UTF-32; ill-formed UTF-8 becomes U+FFFD.
std::string DecodeText(const Bytes& b) {
    // The byte-order mark is handled first: repairing as UTF-8 beforehand would damage UTF-16 or
    // UTF-32 bytes.
    return engine::Utf8::ReplaceInvalid(lm::detail::DecodeFileText(std::string(AsText(b.data(), b.size()))));
}

struct CipherCtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree>;

// AES-256-CBC with PKCS#7, either way; nullopt on any failure.
std::optional<Bytes> RunCipher(bool encrypt, const std::uint8_t* in, std::size_t n,
                               const std::array<std::uint8_t, PassphraseAes::kKeySize>& key,
                               const std::array<std::uint8_t, PassphraseAes::kIvSize>& iv) {
    // The owning pointer frees the context on every early return below.
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    // OpenSSL takes lengths as int; the limit also leaves room for one more block, so the output
    // total cannot overflow.
    if (!ctx || n > static_cast<std::size_t>(std::numeric_limits<int>::max()) - kBlock) return std::nullopt;
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1)
        return std::nullopt;
    // Padding adds 1 to 16 bytes when encrypting: 5 bytes become 16, and 16 become 32. The spare
    // block covers the worst case.
    Bytes out(n + kBlock);
    int len = 0;
    int total = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &len, in, static_cast<int>(n)) != 1) return std::nullopt;
    total = len;
    // The last block is written here. When decrypting, its padding is checked too, which is where
    // a wrong pass phrase normally shows.
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + total, &len) != 1) return std::nullopt;
    total += len;
    out.resize(static_cast<std::size_t>(total));
    return out;
}

std::span<const std::uint8_t> AsBytes(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

}  // namespace

void PassphraseAes::DeriveKeyAndIv(std::span<const std::uint8_t> passphrase, std::span<const std::uint8_t> salt,
                                          std::int32_t iterations, std::array<std::uint8_t, kKeySize>& key,
                                          std::array<std::uint8_t, kIvSize>& iv) {
    if (iterations < 1) iterations = 1;
    std::array<std::uint8_t, kKeySize + kIvSize> derived{};
    std::size_t have = 0;
    Bytes data;
    std::array<std::uint8_t, EVP_MAX_MD_SIZE> block{};
    unsigned int blockLen = 0;
    // An MD5 digest has 16 bytes and 48 are needed, so the loop runs three times: the first two
    // digests form the key, the third the IV. Each digest after the first also covers the one
    // before it.
    while (have < derived.size()) {
        data.clear();
        if (have > 0) data.insert(data.end(), block.begin(), block.begin() + blockLen);
        data.insert(data.end(), passphrase.begin(), passphrase.end());
        data.insert(data.end(), salt.begin(), salt.end());
        EVP_Digest(data.data(), data.size(), block.data(), &blockLen, EVP_md5(), nullptr);
        // Counting starts at 1 because the digest above is the first iteration; a count of 3
        // hashes twice more here.
        for (std::int32_t i = 1; i < iterations; ++i) {
            const auto previous = block;
            EVP_Digest(previous.data(), blockLen, block.data(), &blockLen, EVP_md5(), nullptr);
        }
        const std::size_t take = std::min<std::size_t>(blockLen, derived.size() - have);
        std::copy_n(block.begin(), take, derived.begin() + have);
        have += take;
    }
    std::copy_n(derived.begin(), kKeySize, key.begin());
    std::copy_n(derived.begin() + kKeySize, kIvSize, iv.begin());
}

std::string PassphraseAes::Decrypt(std::string_view encryptedString, std::string_view passphrase,
                                   std::string* notBase64) {
    std::string error;
    auto decoded = DecodeBase64(encryptedString, &error);
    if (!decoded) {
        if (notBase64) *notBase64 = error;
        return {};
    }
    // The marker and the salt take 8 bytes each, hence the offset of 16. A text of 32 decoded
    // bytes leaves 16 of ciphertext, one block. Padding makes even empty plain text a whole block,
    // so a length of zero is never a result of Encrypt.
    if (decoded->size() < 2 * kSaltSize) return {};
    const std::size_t cipherLen = decoded->size() - 2 * kSaltSize;
    if (cipherLen == 0 || cipherLen % kBlock != 0) return {};
    std::array<std::uint8_t, kKeySize> key{};
    std::array<std::uint8_t, kIvSize> iv{};
    DeriveKeyAndIv(AsBytes(passphrase), std::span<const std::uint8_t>(decoded->data() + kSaltSize, kSaltSize), 1, key,
                   iv);
    auto plain = RunCipher(false, decoded->data() + 2 * kSaltSize, cipherLen, key, iv);
    if (!plain) {
        ERR_clear_error();
        return {};
    }
    return DecodeText(*plain);
}

std::string PassphraseAes::Encrypt(std::string_view plain, std::string_view passphrase,
                                             std::span<const std::uint8_t, kSaltSize> salt) {
    std::array<std::uint8_t, kKeySize> key{};
    std::array<std::uint8_t, kIvSize> iv{};
    DeriveKeyAndIv(AsBytes(passphrase), salt, 1, key, iv);
    auto cipher = RunCipher(true, reinterpret_cast<const std::uint8_t*>(plain.data()), plain.size(), key, iv);
    if (!cipher) {
        ERR_clear_error();
        return {};
    }
    Bytes all(kMarker.begin(), kMarker.end());
    all.insert(all.end(), salt.begin(), salt.end());
    all.insert(all.end(), cipher->begin(), cipher->end());
    return EncodeBase64Lines(all);
}

std::string PassphraseAes::Encrypt(std::string_view plain, std::string_view passphrase) {
    std::array<std::uint8_t, kSaltSize> salt{};
    // Without random bytes the call gives up rather than use the zeroed salt, since a fixed salt
    // would give one pass phrase the same key and IV each time.
    if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1) {
        ERR_clear_error();
        engine::Log::Error("[PassphraseAes] Encrypt: no random salt");
        return {};
    }
    return Encrypt(plain, passphrase, salt);
}

}  // namespace lm
