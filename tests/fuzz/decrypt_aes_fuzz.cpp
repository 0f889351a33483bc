// The level hosts' passphrase-AES answers, decrypted with a fixed pass phrase
// (and by the cross-promotion copy, which must answer the same).
// The first byte chooses what the rest is:
//   even: an answer as it came, passed to DecryptAes;
//   odd:  an 8-byte salt and plain bytes, encrypted as the level packer does
//         and decrypted again.
// A decrypt answers well-formed UTF-8 or the empty text, and reads nothing
// outside its input (the address sanitizer sees to that); what was encrypted
// comes back exactly when it is UTF-8 without a byte-order mark, and as
// some text when it is other bytes without one.

#include <algorithm>
#include <array>

#include "data/CryptoJsStaticHelper.h"
#include "monetisation/crosspromo/CryptoJsStaticHelper.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using lm::StaticHelpers::CryptoJsStaticHelper;

constexpr std::string_view kPass = "k7#Qp!2vZ@9mL$4x";

bool StartsWithMark(std::string_view s) {
    using namespace std::string_view_literals;
    return s.starts_with("\xEF\xBB\xBF"sv) || s.starts_with("\xFF\xFE"sv) || s.starts_with("\xFE\xFF"sv) ||
           s.starts_with("\x00\x00\xFE\xFF"sv);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto in = lmfuzz::SetupAndChoose(data, size);
    if (!in) return 0;

    if ((in->kind & 1) == 0) {
        const std::string plain = CryptoJsStaticHelper::DecryptAes(in->rest, kPass);
        FUZZ_CHECK(lmfuzz::IsUtf8(plain), "a decrypted answer is not UTF-8");
        FUZZ_CHECK(lm::Kolbrin::Cryptography::CryptoJsStaticHelper::DecryptAes(in->rest, kPass) == plain,
                   "the cross-promotion copy decrypts otherwise");
        return 0;
    }

    if (in->rest.size() < CryptoJsStaticHelper::kSaltSize) return 0;
    std::array<std::uint8_t, CryptoJsStaticHelper::kSaltSize> salt{};
    std::copy_n(data + 1, salt.size(), salt.begin());
    const std::string_view plain = in->rest.substr(salt.size());

    const std::string text = CryptoJsStaticHelper::EncryptAes(plain, kPass, salt);
    FUZZ_CHECK(!text.empty() && text.back() == '\n', "encryption gave no text");
    for (const auto line : lmfuzz::Split(std::string_view(text).substr(0, text.size() - 1), '\n'))
        FUZZ_CHECK(!line.empty() && line.size() <= 64, "the Base64 lines are not of at most 64 characters");

    const std::string back = CryptoJsStaticHelper::DecryptAes(text, kPass);
    FUZZ_CHECK(lmfuzz::IsUtf8(back), "a decrypted text is not UTF-8");
    if (!StartsWithMark(plain)) {
        if (lmfuzz::IsUtf8(plain))
            FUZZ_CHECK(back == plain, "a UTF-8 text did not come back as it was encrypted");
        else
            FUZZ_CHECK(!back.empty(), "bytes that are not UTF-8 came back as nothing");
    }

    const std::string wrong = CryptoJsStaticHelper::DecryptAes(text, "another pass phrase");
    FUZZ_CHECK(lmfuzz::IsUtf8(wrong), "a text decrypted with the wrong pass phrase is not UTF-8");
    return 0;
}
