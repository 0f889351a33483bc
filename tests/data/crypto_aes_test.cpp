// Passphrase AES text against the real openssl command: fixtures are made by
// `openssl enc -aes-256-cbc -md md5 -a` at test time, and our encryption is
// decrypted by `openssl enc -d`.

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <string>
#include <vector>

#include "data/CryptoJsStaticHelper.h"
#include "support/TestEnv.h"
#include "tools/RunCommand.h"

namespace {

using lm::StaticHelpers::CryptoJsStaticHelper;

// The wrong-phrase test repeats this text with only the last character changed, so edit both
// together.
constexpr const char* kPass = "k7#Qp!2vZ@9mL$4x";  // 16 printable characters, like the level hosts'

using lmtest::RunCommand;
using lmtest::ShellQuote;

// Every three bytes begun take four characters: 16 bytes give 4 * ((16 + 2) / 3) = 24.
// EVP_EncodeBlock also writes a closing NUL, which lands on the string's own terminator and is not
// counted in n. The result has no line breaks.
std::string Base64(const std::string& bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

// Expects well-formed Base64, wrapped or not; line breaks are taken out first because the size
// computed below counts characters in fours.
std::string Unbase64(const std::string& text) {
    std::string clean;
    for (char c : text)
        if (c != '\n') clean.push_back(c);
    std::string out(clean.size() / 4 * 3, '\0');
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(clean.data()), static_cast<int>(clean.size()));
    // EVP_DecodeBlock counts padding as zero bytes, so one byte is cut for each '=' at the end.
    // For "QQ==" n is 3 and the last other character is at index 1, so 4 - 1 - 1 = 2 bytes go and
    // one stays.
    out.resize(static_cast<std::size_t>(n) - (clean.size() - clean.find_last_not_of('=') - 1));
    return out;
}

// Hands texts and phrases to the openssl command through files in a temporary directory, so their
// bytes never need shell quoting. Each call overwrites the files of the one before.
class OpensslAes : public ::testing::Test {
protected:
    // What `openssl enc -aes-256-cbc -md md5 -a` writes for the plain bytes, with a random salt.
    std::string OpensslEncrypt(const std::string& plain, const std::string& pass, bool oneLine) {
        lmtest::WriteFile(dir / "plain", plain);
        // openssl reads the phrase from the first line of the file; the newline ends it and is not
        // part of it.
        lmtest::WriteFile(dir / "pass", pass + "\n");
        std::string cmd = "openssl enc -aes-256-cbc -md md5 -a -salt -pass " + ShellQuote("file:" + (dir / "pass")) +
                          " -in " + ShellQuote(dir / "plain") + " 2>" + ShellQuote(dir / "err");
        // Without -A the Base64 is wrapped at 64 characters. The option may follow the
        // redirection, because the shell removes redirections before it builds the arguments.
        if (oneLine) cmd += " -A";
        auto r = RunCommand(cmd);
        EXPECT_EQ(r.exitCode, 0) << cmd << "\n" << lmtest::ReadFile(dir / "err");
        return r.out;
    }
    // The same with a fixed salt. Given -S, openssl 3 writes the bare
    // ciphertext, so the marker and the salt are put in front of it here.
    std::string OpensslEncryptWithSalt(const std::string& plain, const std::string& pass, const std::string& saltHex,
                                       const std::string& saltBytes) {
        lmtest::WriteFile(dir / "plain", plain);
        lmtest::WriteFile(dir / "pass", pass + "\n");
        std::string cmd = "openssl enc -aes-256-cbc -md md5 -S " + saltHex + " -pass " +
                          ShellQuote("file:" + (dir / "pass")) + " -in " + ShellQuote(dir / "plain") + " 2>" +
                          ShellQuote(dir / "err");
        auto r = RunCommand(cmd);
        EXPECT_EQ(r.exitCode, 0) << cmd << "\n" << lmtest::ReadFile(dir / "err");
        // The layout is 8 marker bytes, 8 salt bytes, then the ciphertext. saltHex and saltBytes
        // must stand for the same salt, or the header would not match the key used.
        return Base64("Salted__" + saltBytes + r.out);
    }
    // The plain bytes `openssl enc -d` gives back for our text; nullopt when it refuses.
    std::optional<std::string> OpensslDecrypt(const std::string& text, const std::string& pass) {
        lmtest::WriteFile(dir / "cipher", text);
        lmtest::WriteFile(dir / "pass", pass + "\n");
        std::string cmd = "openssl enc -d -aes-256-cbc -md md5 -a -pass " + ShellQuote("file:" + (dir / "pass")) +
                          " -in " + ShellQuote(dir / "cipher") + " 2>" + ShellQuote(dir / "err");
        auto r = RunCommand(cmd);
        // Refusal is a possible answer here, so it is returned and not counted as a test failure.
        if (r.exitCode != 0) return std::nullopt;
        return r.out;
    }
    lmtest::TempDir dir;
};

// At 142 bytes it pads to 144, and with the 16 header bytes gives 160 bytes or 216 Base64
// characters, which wrap over four lines.
const std::string kLongText =
    R"({"key":7,"level":{"matrix":[["C","A","T"]],"indices":[[[0,0],[0,1],[0,2]]],"words":["CAT"],)"
    R"("questions":["A pet that purrs"]},"isLooped":false})";

// Where expected differs from plain, the decoding to text is being tested: byte-order marks go,
// UTF-16 becomes UTF-8 and invalid bytes become U+FFFD.
TEST_F(OpensslAes, DecryptsWhatOpensslWrites) {
    struct Case {
        const char* what;
        std::string plain;
        std::string expected;
    };
    // The UTF-16 case passes its length, 8, because the literal holds zero bytes. The last case
    // splits its literal since "\xFFb" would be read as one longer hex escape.
    const std::vector<Case> cases = {
        {"short text", "Hello, level host!", "Hello, level host!"},
        {"empty text", "", ""},
        {"one whole block", "0123456789abcdef", "0123456789abcdef"},
        {"several lines of Base64", kLongText, kLongText},
        {"UTF-8", "Größe – 日本", "Größe – 日本"},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF{\"a\":\"é\"}", "{\"a\":\"é\"}"},
        {"UTF-16 LE with a byte-order mark", std::string("\xFF\xFEH\0i\0\xAC\x20", 8), "Hi€"},
        {"bytes that are not UTF-8", std::string("a\xFF") + "b\xC3", "a\uFFFDb\uFFFD"},
    };
    for (const auto& c : cases) {
        for (bool oneLine : {false, true}) {
            const std::string text = OpensslEncrypt(c.plain, kPass, oneLine);
            EXPECT_EQ(CryptoJsStaticHelper::DecryptAes(text, kPass), c.expected)
                << c.what << (oneLine ? " (-A)" : " (wrapped)");
        }
    }
}

// With a random salt, wrongly decrypted bytes would end in valid padding about once in 256 runs,
// as a last byte of 1 is enough.
TEST_F(OpensslAes, WrongPassPhraseGivesEmptyText) {
    // A fixed salt keeps the outcome fixed: with this salt the wrong keys' padding does not check out.
    const std::string text =
        OpensslEncryptWithSalt(kLongText, kPass, "0102030405060708", "\x01\x02\x03\x04\x05\x06\x07\x08");
    // Shows first that the fixture is good, so the empty results below come from the phrase alone.
    ASSERT_EQ(CryptoJsStaticHelper::DecryptAes(text, kPass), kLongText);
    EXPECT_EQ(CryptoJsStaticHelper::DecryptAes(text, "k7#Qp!2vZ@9mL$4y"), "");
    EXPECT_EQ(CryptoJsStaticHelper::DecryptAes(text, ""), "");
}

TEST_F(OpensslAes, EncryptionMatchesOpensslByteForByte) {
    // The empty text and the 16-byte text both get a whole block of padding, giving 16 and 32
    // bytes of ciphertext.
    for (const std::string& plain : {std::string(), std::string("0123456789abcdef"), kLongText}) {
        const std::string theirs = OpensslEncrypt(plain, kPass, false);
        // The salt follows the 8-byte marker. Reusing it gives both sides the same key and IV, so
        // the outputs can be compared, line breaks included.
        const std::string salt = Unbase64(theirs).substr(8, 8);
        // The span below covers eight bytes whatever the string holds, so the size has to be right
        // first.
        ASSERT_EQ(salt.size(), 8u);
        const std::string ours = CryptoJsStaticHelper::EncryptAes(
            plain, kPass, std::span<const std::uint8_t, 8>(reinterpret_cast<const std::uint8_t*>(salt.data()), 8));
        EXPECT_EQ(ours, theirs) << plain;
    }
}

TEST_F(OpensslAes, OpensslDecryptsOurRandomlySaltedText) {
    const std::string a = CryptoJsStaticHelper::EncryptAes(kLongText, kPass);
    const std::string b = CryptoJsStaticHelper::EncryptAes(kLongText, kPass);
    EXPECT_NE(a, b) << "each text gets its own salt";
    EXPECT_EQ(OpensslDecrypt(a, kPass), kLongText);
    EXPECT_EQ(OpensslDecrypt(b, kPass), kLongText);
    // A wrong phrase fails, or (rarely, when the padding happens to check out) gives other bytes.
    EXPECT_NE(OpensslDecrypt(a, "another phrase"), std::optional<std::string>(kLongText));
}

TEST(PassphraseAes, MalformedInputsGiveEmptyTextAndOnlyNonBase64IsReported) {
    std::vector<std::pair<std::string, std::string>> reports;
    // The reporter is shared by later callers and refers to the local vector, so the end of the
    // test replaces it with an empty one.
    CryptoJsStaticHelper::SetFormatErrorReporter(
        [&](std::string_view message, std::string_view cause) { reports.emplace_back(message, cause); });

    const std::string good = CryptoJsStaticHelper::EncryptAes(kLongText, kPass);
    const std::string raw = Unbase64(good);
    ASSERT_EQ(raw.substr(0, 8), "Salted__");

    struct Case {
        const char* what;
        std::string text;
        bool reported;
    };
    // The header takes 16 bytes, so 15 is too short and 16 leaves no ciphertext. Cutting one byte
    // of 160 breaks the block size. Cutting 16 keeps whole blocks, but the last then decrypts to
    // JSON text, whose bytes are all above 16 and so no valid padding. Taking three characters off
    // the wrapped text removes its final newline and two Base64 characters, leaving 214 of 216.
    const std::vector<Case> cases = {
        {"characters outside the alphabet", "U2FsdGVk*X1+", true},
        {"length not a multiple of four", good.substr(0, good.size() - 3), true},
        {"padding in the middle", "QQ==QUFB", true},
        {"three padding characters", "Q===", true},
        {"empty", "", false},
        {"fewer than 16 bytes", Base64(raw.substr(0, 15)), false},
        {"marker and salt only", Base64(raw.substr(0, 16)), false},
        {"not a whole number of blocks", Base64(raw.substr(0, raw.size() - 1)), false},
        {"a block short of the padding", Base64(raw.substr(0, raw.size() - 16)), false},
    };
    for (const auto& c : cases) {
        // Cleared each round so that the count belongs to this case alone.
        reports.clear();
        EXPECT_EQ(CryptoJsStaticHelper::DecryptAes(c.text, kPass), "") << c.what;
        // An assertion that stops the test, because reports[0] is read next.
        ASSERT_EQ(reports.size(), c.reported ? 1u : 0u) << c.what;
        if (c.reported) {
            EXPECT_EQ(reports[0].first, "Custom exception DecryptAes.");
            EXPECT_FALSE(reports[0].second.empty());
            // The reported cause must not give away the phrase.
            EXPECT_EQ(reports[0].second.find(kPass), std::string::npos);
        }
    }
    CryptoJsStaticHelper::SetFormatErrorReporter({});
}

TEST(PassphraseAes, MarkerBytesAreNotExaminedAndWhiteSpaceIsIgnored) {
    std::string raw = Unbase64(CryptoJsStaticHelper::EncryptAes(kLongText, kPass));
    // Eight bytes replace eight, so the salt and the ciphertext keep their offsets.
    raw.replace(0, 8, "\x01\x02xxxxx\xFF");
    std::string text = Base64(raw);
    EXPECT_EQ(CryptoJsStaticHelper::DecryptAes(text, kPass), kLongText);
    // Even positions get a tab and odd ones a space, CR and LF: a tab at 10, three characters at
    // 21, a tab at 32. The step of 11 is larger than what is inserted, so the loop ends although
    // the text grows.
    for (std::size_t i = 10; i < text.size(); i += 11) text.insert(i, i % 2 ? " \r\n" : "\t");
    EXPECT_EQ(CryptoJsStaticHelper::DecryptAes(text, kPass), kLongText);
}

// Compares our derivation with the library's. MD5 gives 16 bytes a round, so three rounds fill the
// 32-byte key and the 16-byte IV; the count of 3 also covers repeated hashing within a round.
TEST(PassphraseAes, DeriveKeyAndIvMatchesEvpBytesToKey) {
    const std::string pass = kPass;
    const std::vector<std::uint8_t> salt = {1, 2, 3, 4, 5, 6, 7, 8};
    const auto passBytes = std::span(reinterpret_cast<const std::uint8_t*>(pass.data()), pass.size());
    for (bool withSalt : {true, false}) {
        for (int iterations : {1, 3}) {
            unsigned char key[32], iv[16];
            // Returns the key length, 32, or 0 on failure. A null salt means none, which our side
            // expresses as an empty span.
            ASSERT_EQ(EVP_BytesToKey(EVP_aes_256_cbc(), EVP_md5(), withSalt ? salt.data() : nullptr, passBytes.data(),
                                     static_cast<int>(passBytes.size()), iterations, key, iv),
                      32);
            std::array<std::uint8_t, 32> ourKey{};
            std::array<std::uint8_t, 16> ourIv{};
            CryptoJsStaticHelper::DeriveKeyAndIv(
                passBytes, withSalt ? std::span<const std::uint8_t>(salt) : std::span<const std::uint8_t>(), iterations,
                ourKey, ourIv);
            EXPECT_TRUE(std::equal(ourKey.begin(), ourKey.end(), key)) << withSalt << " " << iterations;
            EXPECT_TRUE(std::equal(ourIv.begin(), ourIv.end(), iv)) << withSalt << " " << iterations;
        }
    }
}

}  // namespace
