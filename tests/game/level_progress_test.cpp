/*
 * Checks the saved progress of a level in three stages. First the binary format: a sample record
 * must survive a round trip and match a byte sequence put together by hand. Then damaged bytes,
 * which must be refused and, when read through the snapshot check, logged. Last the contents: the
 * shape check looks at sizes and index ranges alone, and the full check also compares the found
 * words with the level.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Log.h"
#include "game/level/LevelProgress.h"
#include "game/level/SnapshotCheck.h"
#include "game/level/TutorialLevel.h"

namespace {

using lm::SnapshotCheck;
using lm::ProgressManager::LevelProgress;

// The base record of these tests. It fits the tutorial level, with its 6 by 6 size and found
// words, so a change made to it is the one thing that can be wrong.
LevelProgress Sample() {
    LevelProgress p;
    p.Number = 12;
    p.SizeX = 6;
    p.SizeY = 6;
    p.Time = 95;
    p.InterShowedCount = 2;
    p.InsertedWords = {{"FRIEND", 3, 11}, {"DAY", 8, 0}};
    p.HintOpenedFirstLetters = {"NICE"};
    p.CurrentAngle = -360;
    p.BoneKey = 33;
    p.BoneOpened = true;
    p.HintUsed = 1;
    p.RotatedUsed = 2;
    return p;
}

TEST(LevelProgress, RoundTripsThroughTheBinaryFormat) {
    const LevelProgress p = Sample();
    auto back = LevelProgress::FromBytes(p.ToBytes());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, p);
    EXPECT_EQ(back->CurrentAngle, -360);

    LevelProgress empty;
    empty.SizeX = empty.SizeY = 1;
    EXPECT_EQ(LevelProgress::FromBytes(empty.ToBytes()), empty);
}

TEST(LevelProgress, MembersAreWrittenInTheirOrder) {
    // The file layout is the contract with saved games: members, types and order.
    engine::BinaryWriter w;
    // The header is ten bytes: four letters, a 32-bit type tag and a 16-bit version.
    for (char c : {'L', 'M', 'B', 'S'}) w.U8(static_cast<std::uint8_t>(c));
    w.U32(LevelProgress::kTypeTag);
    w.U16(1);
    // Number, SizeX, SizeY, Time and InterShowedCount, in this order.
    for (std::int32_t v : {12, 6, 6, 95, 2}) w.I32(v);
    // A list is its count followed by its entries; a found word is its text, then the brush index,
    // then the colour index.
    w.U32(2);
    w.String("FRIEND");
    w.I32(3);
    w.I32(11);
    w.String("DAY");
    w.I32(8);
    w.I32(0);
    w.U32(1);
    w.String("NICE");
    w.I32(-360);
    w.I32(33);
    w.Bool(true);
    w.I32(1);
    w.I32(2);
    EXPECT_EQ(Sample().ToBytes(), w.Bytes());
}

TEST(LevelProgress, DamagedOrForeignFilesCountAsNoSnapshot) {
    const std::string good = Sample().ToBytes();
    std::string otherTag = good;
    // Byte 4 is the first after the four magic letters, so one flipped bit there changes the type
    // tag and nothing else.
    otherTag[4] ^= 0x01;
    // The count sits at bytes 30 to 33, after 10 bytes of header and 5 * 4 bytes of integers. With
    // 0x7f in all four it claims 2139062143 words, which must be refused by comparison with the
    // bytes at hand.
    std::string hugeCount = good;
    // The found-word count follows magic, tag, version and five integers.
    for (int i = 0; i < 4; ++i) hugeCount[10 + 20 + i] = '\x7f';
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty file", ""},
        {"truncated by one byte", good.substr(0, good.size() - 1)},
        {"truncated inside a word", good.substr(0, 40)},
        {"header only", good.substr(0, 10)},
        {"trailing bytes", good + '\0'},
        {"another record type", otherTag},
        {"a count larger than the file", hugeCount},
        {"a level file", std::string(lm::TutorialLevel::Text())},
    };
    std::vector<std::string> lines;
    engine::Log::SetSink([&](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    for (const auto& [what, bytes] : cases) {
        EXPECT_FALSE(LevelProgress::FromBytes(bytes)) << what;
        EXPECT_FALSE(SnapshotCheck::Read(bytes, "p/p.dat")) << what;
    }
    engine::Log::SetSink({});
    // One line per case: SnapshotCheck::Read logs the refusal, while FromBytes on its own stays
    // silent.
    ASSERT_EQ(lines.size(), cases.size());
    EXPECT_NE(lines[0].find("[SnapshotCheck] p/p.dat:"), std::string::npos) << lines[0];
    EXPECT_TRUE(SnapshotCheck::Read(good, "p/p.dat"));
}

TEST(SnapshotCheck, RefusesSnapshotsThatDoNotFitTheLevel) {
    const auto level = lm::TutorialLevel::Model().level;
    struct Case {
        const char* what;
        std::function<void(LevelProgress&)> change;
        bool shapeOk;  // passes the check that needs no level
    };
    // The index limits are one past the last valid value: brushes run from 0 to 8 and colours from
    // 0 to 11. The two word rows have a sound shape and fail just when the level is known; the
    // comparison is exact, so "day" is not DAY.
    const std::vector<Case> cases = {
        {"zero columns", [](LevelProgress& p) { p.SizeX = 0; }, false},
        {"negative rows", [](LevelProgress& p) { p.SizeY = -6; }, false},
        {"brush 9", [](LevelProgress& p) { p.InsertedWords[0].BrushIndex = 9; }, false},
        {"brush -1", [](LevelProgress& p) { p.InsertedWords[1].BrushIndex = -1; }, false},
        {"colour 12", [](LevelProgress& p) { p.InsertedWords[0].ColorIndex = 12; }, false},
        {"colour -1", [](LevelProgress& p) { p.InsertedWords[1].ColorIndex = -1; }, false},
        {"a word the level does not have", [](LevelProgress& p) { p.InsertedWords[0].Word = "FRIENDS"; }, true},
        {"a found word in lower case", [](LevelProgress& p) { p.InsertedWords[1].Word = "day"; }, true},
    };
    for (const auto& c : cases) {
        LevelProgress p = Sample();
        c.change(p);
        EXPECT_EQ(static_cast<bool>(SnapshotCheck::CheckShape(p)), c.shapeOk) << c.what;
        const auto result = SnapshotCheck::Check(p, level);
        EXPECT_FALSE(result) << c.what;
        EXPECT_FALSE(result.reason.empty()) << c.what;
        EXPECT_FALSE(SnapshotCheck::Accept(p, level, "current progress")) << c.what;
    }
}

TEST(SnapshotCheck, AcceptsTheEdgesOfTheRanges) {
    const auto level = lm::TutorialLevel::Model().level;
    LevelProgress p = Sample();
    // Uses the lowest and highest brush and colour, 0 and 8, 0 and 11. The words need not be the
    // full list of the level, and further down an empty list passes as well.
    p.InsertedWords = {{"HAVE", 0, 0}, {"NICE", 8, 11}, {"FRIEND", 7, 5}};
    p.HintOpenedFirstLetters = {"NOT A WORD"};  // ignored at restore, not a fault
    p.BoneKey = -1;
    EXPECT_TRUE(SnapshotCheck::Check(p, level)) << SnapshotCheck::Check(p, level).reason;
    EXPECT_EQ(SnapshotCheck::Accept(p, level, "current progress"), p);
    p.InsertedWords.clear();
    EXPECT_TRUE(SnapshotCheck::Check(p, level));
}

}  // namespace
