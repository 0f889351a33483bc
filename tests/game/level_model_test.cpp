/*
 * Checks how a level is read from JSON text and written back. The tutorial level pins the field
 * values and the cell numbering; a changed copy goes out and in again; hand-written texts show
 * what reading ignores and what it refuses. Both ways in are covered, the text functions of the
 * model and the JSON library's conversions, and they must agree. Reading settles the shape of the
 * data, while the rules of a playable level belong to the level check.
 */
#include <gtest/gtest.h>

#include "engine/json/Json.h"
#include "game/level/LevelCheck.h"
#include "game/level/LevelModel.h"
#include "game/level/TutorialLevel.h"

namespace {

using lm::ProgressManager::Level;
using lm::ProgressManager::LevelModel;

TEST(LevelModel, TutorialLevelReadsAsBuiltIn) {
    const LevelModel tutorial = lm::TutorialLevel::Model();
    // The value does not fit in 32 bits, so the key needs a 64-bit integer.
    EXPECT_EQ(tutorial.Key, 1696319468172);
    EXPECT_FALSE(tutorial.IsLooped);
    const Level& level = tutorial.level;
    EXPECT_EQ(level.SizeX(), 6);
    EXPECT_EQ(level.SizeY(), 6);
    // Cells are numbered row by row: 5 * 6 + 3 = 33, and 0 * 6 + 5 = 5 below.
    EXPECT_EQ(level.CellIndex(5, 3), 33);
    EXPECT_EQ(level.CellIndex(0, 5), 5);
    EXPECT_EQ(level.words, (std::vector<std::string>{"HAVE", "NICE", "DAY", "FRIEND"}));
    EXPECT_EQ(level.questions,
              (std::vector<std::string>{"Manage to succeed", "Discover", "Lots of laughs", "A part of a phrase"}));
    EXPECT_EQ(level.matrix[5], (std::vector<std::string>{"F", "R", "I", "E", "N", "D"}));
    EXPECT_EQ(level.matrix[3][2], "A");
    // A cell is a row and then a column: (3, 2) is the A of DAY, the same cell as matrix[3][2]
    // above.
    EXPECT_EQ(level.indices[2], (std::vector<Level::Cell>{{2, 3}, {3, 2}, {4, 1}}));
    EXPECT_TRUE(lm::LevelCheck::Check(tutorial));
}

TEST(LevelModel, WrittenTextRoundTripsAndCarriesSizes) {
    LevelModel model = lm::TutorialLevel::Model();
    model.Key = -42;
    model.IsLooped = true;
    model.level.matrix[1][1] = "\xC3\xA9";  // a non-ASCII letter survives
    const std::string text = model.ToJsonText();

    auto back = LevelModel::FromJsonText(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, model);

    // Reading ignores the sizes, so the round trip could not show them missing; the raw JSON is
    // inspected for them and for the exact key names.
    auto j = engine::ParseJson(text);
    ASSERT_TRUE(j);
    EXPECT_EQ((*j)["level"]["SizeX"], 6);
    EXPECT_EQ((*j)["level"]["SizeY"], 6);
    EXPECT_EQ((*j)["isLooped"], true);
    EXPECT_EQ((*j)["key"], -42);
    // The nlohmann conversions give the same record.
    EXPECT_EQ(engine::JsonTo<LevelModel>(engine::Json(model)), model);
}

TEST(LevelModel, SizesAndUnknownKeysAreIgnoredOnRead) {
    const std::string plain =
        R"({"key":5,"level":{"matrix":[["A","B"],["C","D"]],"indices":[[[0,0],[0,1]]],"words":["AB"],"questions":["q"]}})";
    const std::string extra =
        R"({"key":5,"extra":{"x":1},"level":{"SizeX":99,"SizeY":-3,"bonePos":[-1,-1],"matrix":[["A","B"],["C","D"]],)"
        R"("indices":[[[0,0],[0,1]]],"words":["AB"],"questions":["q"],"hint":null}})";
    auto a = LevelModel::FromJsonText(plain);
    auto b = LevelModel::FromJsonText(extra);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(*a, *b);
    // The width is taken from the matrix, two cells per row, and not from the written 99.
    EXPECT_EQ(b->level.SizeX(), 2);
    EXPECT_FALSE(a->IsLooped) << "a missing \"isLooped\" means not looped";
    // An object without a level is still read.
    auto looped = LevelModel::FromJsonText(R"({"key":5,"isLooped":true})");
    ASSERT_TRUE(looped);
    EXPECT_TRUE(looped->IsLooped);
}

TEST(LevelModel, JsonOfTheWrongShapeIsRefusedWithAReason) {
    // The numbers sit just past a range: 18446744073709551615 is 2^64 - 1, too large for a signed
    // 64-bit key, and 4294967296 is 2^32.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"not JSON", "{\"key\":"},
        {"an array", "[1,2]"},
        {"key not an integer", R"({"key":"7"})"},
        {"key a fraction", R"({"key":1.5})"},
        {"key beyond 64 bits", R"({"key":18446744073709551615})"},
        {"isLooped not a boolean", R"({"isLooped":1})"},
        {"level not an object", R"({"level":[]})"},
        {"matrix row not an array", R"({"level":{"matrix":["AB"]}})"},
        {"matrix cell a number", R"({"level":{"matrix":[[1]]}})"},
        {"cell with three numbers", R"({"level":{"indices":[[[0,0,0]]]}})"},
        {"cell beyond 32 bits", R"({"level":{"indices":[[[0,4294967296]]]}})"},
        {"word not a string", R"({"level":{"words":[7]}})"},
        {"questions not an array", R"({"level":{"questions":"q"}})"},
    };
    for (const auto& [what, text] : cases) {
        std::string error;
        EXPECT_FALSE(LevelModel::FromJsonText(text, &error)) << what;
        EXPECT_FALSE(error.empty()) << what;
        // The first row does not parse at all, so it has no JSON value to convert; the others must
        // fail in the conversion too.
        if (auto j = engine::ParseJson(text)) {
            EXPECT_FALSE(engine::JsonTo<LevelModel>(*j)) << what;
        }
    }
}

}  // namespace
