// The cross-promotion copy of the passphrase-AES helper: the level-host
// copy's algorithm (the answers openssl makes decrypt), and no report of any
// kind, not even for an answer that is not Base64.

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/CryptoJsStaticHelper.h"
#include "monetisation/crosspromo/CryptoJsStaticHelper.h"
#include "support/LogCapture.h"
#include "support/TestEnv.h"
#include "tools/RunCommand.h"

namespace {

using CrossPromo = lm::Kolbrin::Cryptography::CryptoJsStaticHelper;
using LevelHosts = lm::StaticHelpers::CryptoJsStaticHelper;

constexpr const char* kPass = "x9!Tr#4pQ&2mZw7";  // 15 printable characters, like the server's
const std::string kAnswer = R"({"schemes":["maker.puzzle://","maker.cards://"],"creatives":[{"id":7,"kind":"video"}]})";

TEST(CrossPromoAes, DecryptsWhatOpensslEncrypts) {
    lmtest::TempDir dir;
    lmtest::WriteFile(dir / "plain", kAnswer);
    // With "file:", openssl takes the first line as the passphrase and drops its line break, so
    // the phrase used is exactly kPass.
    lmtest::WriteFile(dir / "pass", std::string(kPass) + "\n");
    // MD5 must be named because openssl's present default digest would derive another key. The -a
    // output is Base64 broken into lines, and it is passed on as it is, so DecryptAes has to
    // accept the line breaks.
    auto r = lmtest::RunCommand("openssl enc -aes-256-cbc -md md5 -a -salt -in " + lmtest::ShellQuote(dir / "plain") +
                                " -pass " + lmtest::ShellQuote("file:" + (dir / "pass")));
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(CrossPromo::DecryptAes(r.out, kPass), kAnswer);
    // A wrong phrase can by chance leave valid padding, about once in 256 salts. The fixed salt
    // makes the result below the same on every run.
    constexpr std::array<std::uint8_t, 8> kSalt = {9, 8, 7, 6, 5, 4, 3, 2};
    EXPECT_EQ(CrossPromo::DecryptAes(LevelHosts::EncryptAes(kAnswer, kPass, kSalt), "another-phrase"), "");
}

TEST(CrossPromoAes, ReportsNothingForAnyFailure) {
    int reports = 0;
    // The reporter is shared by the whole process and captures a local counter, so it has to be
    // cleared before this test returns.
    LevelHosts::SetFormatErrorReporter([&](std::string_view, std::string_view) { ++reports; });
    lmtest::LogCapture log;
    const std::string good = LevelHosts::EncryptAes(kAnswer, kPass);
    // Each text fails at a different stage. "QUJD", for example, is valid Base64 but only 3 bytes
    // long, and 40 characters of a good answer are 30 bytes: 16 of header and salt, then 14, which
    // is no whole AES block.
    for (const std::string& text : std::vector<std::string>{"U2FsdGVk*X1+", "Q===", "", "QUJD", good.substr(0, 40)}) {
        EXPECT_EQ(CrossPromo::DecryptAes(text, kPass), "") << text;
    }
    EXPECT_EQ(reports, 0);
    EXPECT_EQ(log.Count({"DecryptAes"}), 0);
    // The level-host copy reports the same input that is not Base64.
    EXPECT_EQ(LevelHosts::DecryptAes("U2FsdGVk*X1+", kPass), "");
    EXPECT_EQ(reports, 1);
    LevelHosts::SetFormatErrorReporter({});
}

TEST(CrossPromoAes, DerivesKeyAndIvAsOpensslDoes) {
    const std::string pass = kPass;
    const std::vector<std::uint8_t> phrase(pass.begin(), pass.end());
    const std::vector<std::uint8_t> salt = {1, 2, 3, 4, 5, 6, 7, 8};
    // One iteration is what the openssl command uses; three also exercises the repeated hashing.
    for (int iterations : {1, 3}) {
        std::array<std::uint8_t, 32> key{}, theirKey{};
        std::array<std::uint8_t, 16> iv{}, theirIv{};
        CrossPromo::DeriveKeyAndIv(phrase, salt, iterations, key, iv);
        // The return value is the key length, 32 bytes for AES-256. Key and IV together take 48
        // bytes, which is three chained MD5 digests of 16.
        ASSERT_EQ(EVP_BytesToKey(EVP_aes_256_cbc(), EVP_md5(), salt.data(), phrase.data(),
                                 static_cast<int>(phrase.size()), iterations, theirKey.data(), theirIv.data()),
                  32);
        EXPECT_EQ(key, theirKey) << iterations;
        EXPECT_EQ(iv, theirIv) << iterations;
    }
}

}  // namespace
