// The levelled debug logger: which operation writes at which level, what it
// writes, URLs cut to their host, and long messages split into pieces.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Utf8.h"
#include "services/diagnostics/DDebug.h"
#include "support/LogCapture.h"

namespace {

using lm::DDebug;
using Level = DDebug::LogLevel;

class DDebugTest : public ::testing::Test {
protected:
    void TearDown() override { DDebug::LogLevelType = Level::None; }
    lmtest::LogCapture log;
};

TEST_F(DDebugTest, StartsSilentWithTheProductTag) {
    EXPECT_EQ(DDebug::LogLevelType, Level::None);
    EXPECT_EQ(DDebug::Tag, "[Lettermaze] ");
    DDebug::Log("quiet");
    DDebug::LogWarning("quiet");
    DDebug::LogError("quiet");
    DDebug::LogErrorFormat("quiet {0}", 1);
    EXPECT_TRUE(log.Lines(engine::LogLevel::Debug).empty());
    EXPECT_TRUE(log.Lines(engine::LogLevel::Warning).empty());
    EXPECT_TRUE(log.Lines(engine::LogLevel::Error).empty());
}

TEST_F(DDebugTest, EachOperationWritesAtItsLevels) {
    struct Op {
        const char* name;
        void (*call)();
        engine::LogLevel engineLevel;
        std::string line;
        bool writtenAt[4];  // Debug, Warning, Error, None
    };
    const Op ops[] = {
        {"Log", [] { DDebug::Log("plain"); }, engine::LogLevel::Debug, "plain", {true, false, false, false}},
        {"LogFormat", [] { DDebug::LogFormat("{0} of {1}", 3, "seven"); }, engine::LogLevel::Debug, "3 of seven",
         {true, false, false, false}},
        {"LogWarning", [] { DDebug::LogWarning("careful"); }, engine::LogLevel::Warning, "careful",
         {true, true, false, false}},
        {"LogError", [] { DDebug::LogError(42); }, engine::LogLevel::Error, "42", {true, true, true, false}},
        {"LogException", [] { DDebug::LogException(std::runtime_error("boom")); }, engine::LogLevel::Error,
         "std::runtime_error: boom", {true, true, true, false}},
        {"LogErrorFormat", [] { DDebug::LogErrorFormat("lost {0:D3}", 7); }, engine::LogLevel::Error,
         "[Lettermaze] lost 007", {true, true, true, false}},
    };
    const Level levels[] = {Level::Debug, Level::Warning, Level::Error, Level::None};
    for (const Op& op : ops) {
        for (int l = 0; l < 4; ++l) {
            lmtest::LogCapture capture;
            DDebug::LogLevelType = levels[l];
            op.call();
            const std::vector<std::string> lines = capture.Lines(op.engineLevel);
            if (op.writtenAt[l]) {
                EXPECT_EQ(lines, std::vector<std::string>{op.line}) << op.name << " at level " << l;
            } else {
                EXPECT_TRUE(lines.empty()) << op.name << " at level " << l;
            }
        }
    }
}

#ifdef RT_DEV
TEST_F(DDebugTest, TheMacrosCallTheOperationsInADeveloperBuild) {
    int evaluated = 0;
    auto counted = [&evaluated] {
        ++evaluated;
        return std::string("counted");
    };
    DDebug::LogLevelType = Level::Debug;
    DDEBUG_LOG(counted());
    DDEBUG_LOG_FORMAT("{0}!", counted());
    DDEBUG_LOG_WARNING(counted());
    DDEBUG_LOG_ERROR(counted());
    DDEBUG_LOG_EXCEPTION(std::logic_error(counted()));
    DDEBUG_LOG_ERROR_FORMAT("{0}?", counted());
    EXPECT_EQ(evaluated, 6);
    EXPECT_EQ(log.Lines(engine::LogLevel::Debug), (std::vector<std::string>{"counted", "counted!"}));
    EXPECT_EQ(log.Lines(engine::LogLevel::Warning), std::vector<std::string>{"counted"});
    EXPECT_EQ(log.Lines(engine::LogLevel::Error),
              (std::vector<std::string>{"counted", "std::logic_error: counted", "[Lettermaze] counted?"}));
}
#endif

TEST_F(DDebugTest, UrlsShowOnlyTheirSchemeAndHost) {
    struct Case {
        std::string message;
        std::string line;
    };
    const Case cases[] = {
        {"GET https://levels.example.com/db/themegroup/s/60/61?key=abc done",
         "GET https://levels.example.com/... done"},
        {"http://user:secret@127.0.0.1:8000/x", "http://127.0.0.1/..."},
        {"http://[::1]:8080/p", "http://[::1]/..."},
        {"https://host.example", "https://host.example"},
        {"hosts: 'https://a.example/p1','https://b.example/?t=2'", "hosts: 'https://a.example/...','https://b.example/...'"},
        {"custom+scheme.v2://h.example/path#frag and more", "custom+scheme.v2://h.example/... and more"},
        {"no link here: ratio 3://4 is not one", "no link here: ratio 3://4 is not one"},
    };
    DDebug::LogLevelType = Level::Debug;
    for (const Case& c : cases) {
        lmtest::LogCapture capture;
        DDebug::Log(c.message);
        EXPECT_EQ(capture.Lines(engine::LogLevel::Debug), std::vector<std::string>{c.line}) << c.message;
    }
    lmtest::LogCapture capture;
    DDebug::LogErrorFormat("cannot load {0}", "https://cdn.example/creatives/9f3a.mp4?sig=zz");
    EXPECT_EQ(capture.Errors(), std::vector<std::string>{"[Lettermaze] cannot load https://cdn.example/..."});
}

std::string Repeat(const std::string& unit, std::size_t times) {
    std::string out;
    out.reserve(unit.size() * times);
    for (std::size_t i = 0; i < times; ++i) out += unit;
    return out;
}

TEST(DDebugPieces, LongTextsSplitIntoRunsOfFiftyThousandCharacters) {
    struct Case {
        std::string name;
        lm::FormatArg message;
        std::vector<std::size_t> pieceChars;
    };
    std::string digits;
    for (int i = 0; i < 120000; ++i) digits += static_cast<char>('0' + i % 10);
    const Case cases[] = {
        {"null", lm::FormatArg(std::optional<std::string>()), {0}},
        {"empty", std::string(), {0}},
        {"not text", 123456, {6}},
        {"short", "hello", {5}},
        {"50,000", std::string(50000, 'a'), {50000}},
        {"50,001", std::string(50001, 'b'), {50000, 1}},
        {"120,000", digits, {50000, 50000, 20000}},
        {"two-byte characters", Repeat("\xC3\xA9", 50001), {50000, 1}},  // é
    };
    for (const Case& c : cases) {
        const std::vector<std::string> pieces = DDebug::GetSplitLongLog(c.message);
        std::vector<std::size_t> chars;
        std::string joined;
        for (const std::string& p : pieces) {
            chars.push_back(engine::DecodeUtf8(p).size());
            joined += p;
        }
        EXPECT_EQ(chars, c.pieceChars) << c.name;
        EXPECT_EQ(joined, c.message.Text()) << c.name << ": every character in exactly one piece";
    }
    // Runs follow each other from the start.
    const std::vector<std::string> pieces = DDebug::GetSplitLongLog(digits);
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[1], digits.substr(50000, 50000));
    EXPECT_EQ(pieces[2], digits.substr(100000));
}

TEST(DDebugPieces, SendsOnePieceWithTheTagAndSeveralNumbered) {
    std::vector<std::string> sent;
    const DDebug::LogSender sender = [&sent](const std::string& s) { sent.push_back(s); };

    DDebug::SendLogWithSplitLongMessage(sender, "short message");
    EXPECT_EQ(sent, std::vector<std::string>{"[Lettermaze] short message"});

    sent.clear();
    DDebug::SendLogWithSplitLongMessage(sender, lm::FormatArg(std::optional<std::string>()));
    EXPECT_EQ(sent, std::vector<std::string>{"[Lettermaze] "});

    sent.clear();
    const std::string text = std::string(50000, 'x') + "y";
    DDebug::SendLogWithSplitLongMessage(sender, text);
    EXPECT_EQ(sent, (std::vector<std::string>{"[Lettermaze]  1/2 " + std::string(50000, 'x'), "[Lettermaze]  2/2 y"}));

    sent.clear();
    DDebug::SendLogWithSplitLongMessage(sender, std::string(120000, 'z'));
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[2], "[Lettermaze]  3/3 " + std::string(20000, 'z'));

    EXPECT_NO_THROW(DDebug::SendLogWithSplitLongMessage(DDebug::LogSender(), text));
}

}  // namespace
