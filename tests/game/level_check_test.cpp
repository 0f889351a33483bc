/*
 * Checks which level models are accepted for play. Both tables start from the built-in tutorial
 * level, apply one change to a fresh copy and run the check: the first table must be refused with
 * a reason, the second must pass. Many rows come in pairs across the tables, such as a board side
 * of 21 against 20, so together they fix where a limit lies. The last test goes through the text
 * entry point and looks at what a refusal writes to the log.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Log.h"
#include "game/level/LevelCheck.h"
#include "game/level/TutorialLevel.h"

namespace {

using lm::LevelCheck;
using lm::ProgressManager::LevelModel;

// One named change to a sound level; the name is printed when the expectation fails.
struct Mutation {
    const char* what;
    std::function<void(LevelModel&)> change;
};

TEST(LevelCheck, MalformedLevelsAreRefused) {
    // Where a change could break several rules, the other parts are adjusted with it, so that the
    // rule named in the row is the one left to refuse the level.
    const std::vector<Mutation> cases = {
        {"empty grid", [](LevelModel& m) { m.level.matrix.clear(); }},
        {"grid of empty rows", [](LevelModel& m) { m.level.matrix.assign(6, {}); }},
        {"ragged rows", [](LevelModel& m) { m.level.matrix[3].pop_back(); }},
        {"a longer row", [](LevelModel& m) { m.level.matrix[4].push_back("Q"); }},
        {"cell of two letters", [](LevelModel& m) { m.level.matrix[2][2] = "AB"; }},
        {"empty cell", [](LevelModel& m) { m.level.matrix[2][2] = ""; }},
        {"cell not UTF-8", [](LevelModel& m) { m.level.matrix[2][2] = std::string("\xC3"); }},
        {"fewer questions", [](LevelModel& m) { m.level.questions.pop_back(); }},
        {"more cell lists", [](LevelModel& m) { m.level.indices.push_back({{0, 0}, {0, 1}}); }},
        {"fewer words", [](LevelModel& m) { m.level.words.pop_back(); }},
        {"no words", [](LevelModel& m) {
             // The three lists are cleared together so that their lengths still agree and the
             // missing words are the fault.
             m.level.words.clear();
             m.level.questions.clear();
             m.level.indices.clear();
         }},
        {"a cell outside below", [](LevelModel& m) { m.level.indices[1][3] = {6, 5}; }},
        {"a cell outside left", [](LevelModel& m) { m.level.indices[2] = {{2, 1}, {3, 0}, {4, -1}}; }},
        {"letters that do not spell", [](LevelModel& m) { m.level.words[0] = "HAVA"; }},
        {"cells in the wrong order", [](LevelModel& m) { m.level.indices[0] = {{0, 3}, {0, 2}, {0, 1}, {0, 0}}; }},
        {"lower-case word", [](LevelModel& m) { m.level.words[0] = "have"; }},
        {"mixed-case word", [](LevelModel& m) { m.level.words[3] = "FRIEnD"; }},
        {"one-letter word", [](LevelModel& m) {
             // Cell (2, 3) does hold D, the first letter of DAY, so the letter matches its cell
             // and just the length is wrong.
             m.level.words[2] = std::string("D");
             m.level.indices[2] = {{2, 3}};
         }},
        {"more cells than letters", [](LevelModel& m) { m.level.indices[2].push_back({5, 0}); }},
        {"fewer cells than letters", [](LevelModel& m) { m.level.indices[3].pop_back(); }},
        {"cells not neighbours", [](LevelModel& m) {
             // H and V really stand at columns 0 and 2 of row 0, so the word is spelled correctly
             // and the gap between the cells is the fault.
             m.level.words[0] = "HV";
             m.level.indices[0] = {{0, 0}, {0, 2}};
         }},
        {"the same cell twice", [](LevelModel& m) {
             // Both letters match the cell, so a check of the letters alone would let this
             // through.
             m.level.words[0] = "HH";
             m.level.indices[0] = {{0, 0}, {0, 0}};
         }},
        {"cells that bend", [](LevelModel& m) {
             // H A V then down to D: neighbours each, but not one line.
             m.level.words[0] = "HAVD";
             // The steps are (0, 1), (0, 1) and then (1, 1); a check of neighbouring pairs without
             // comparing directions would miss the turn.
             m.level.indices[0] = {{0, 0}, {0, 1}, {0, 2}, {1, 3}};
         }},
        {"word not UTF-8", [](LevelModel& m) { m.level.words[1] = "NI\xFF" "E"; }},
        {"more rows than a board can have", [](LevelModel& m) { m.level.matrix.resize(21, m.level.matrix[0]); }},
        {"more columns than a board can have", [](LevelModel& m) {
             // One column above the limit; the same grid cut at 20 passes in the table of sound
             // levels.
             for (auto& row : m.level.matrix) row.resize(21, "A");
         }},
        {"a row of 100,000 cells", [](LevelModel& m) {
             m.level.matrix.assign(1, std::vector<std::string>(100000, "A"));
         }},
        {"100,000 rows", [](LevelModel& m) { m.level.matrix.assign(100000, std::vector<std::string>(1, "A")); }},
        {"more words than cells", [](LevelModel& m) {
             // The grid has two cells and the level three words, each spelled properly by its
             // cells. The first two words alone are accepted in the other table, so the third is
             // what tips it over.
             m.level.matrix = {{"A", "B"}};
             m.level.words = {"AB", "BA", "AB"};
             m.level.questions = {"q", "q", "q"};
             m.level.indices = {{{0, 0}, {0, 1}}, {{0, 1}, {0, 0}}, {{0, 0}, {0, 1}}};
         }},
    };
    for (const auto& c : cases) {
        // A new copy for each row keeps the changes from adding up.
        LevelModel m = lm::TutorialLevel::Model();
        c.change(m);
        const auto result = LevelCheck::Check(m);
        EXPECT_FALSE(result) << c.what;
        EXPECT_FALSE(result.reason.empty()) << c.what;
    }
}

TEST(LevelCheck, SoundVariationsPass) {
    const std::vector<Mutation> cases = {
        {"as built in", [](LevelModel&) {}},
        {"grid letters in lower case", [](LevelModel& m) {
             // The words stay in upper case, so this passes because grid letters are raised to
             // upper case before the comparison. A word in lower case is refused all the same.
             for (auto& row : m.level.matrix)
                 for (auto& cell : row) cell[0] = static_cast<char>(std::tolower(cell[0]));
         }},
        {"a word listed twice", [](LevelModel& m) {
             // The question and cell lists grow along with the words, since the three must have
             // equal length.
             m.level.words.push_back("HAVE");
             m.level.questions.push_back("Again");
             m.level.indices.push_back(m.level.indices[0]);
         }},
        {"a word read backwards on the grid", [](LevelModel& m) {
             // The same reversed cells are refused above, where the word stays HAVE; here they
             // spell the word as it is written.
             m.level.words[0] = "EVAH";
             m.level.indices[0] = {{0, 3}, {0, 2}, {0, 1}, {0, 0}};
         }},
        {"a word up and to the left", [](LevelModel& m) {
             // The cells of DAY from last to first: the row falls by one while the column rises by
             // one at each step.
             m.level.words[2] = "YAD";
             m.level.indices[2] = {{4, 1}, {3, 2}, {2, 3}};
         }},
        {"non-ASCII letters compared in upper case", [](LevelModel& m) {
             m.level.matrix[0][0] = "\xC3\xA9";  // é
             m.level.words[0] = "\xC3\x89" "AVE";  // ÉAVE
         }},
        {"an empty question", [](LevelModel& m) { m.level.questions[1] = ""; }},
        {"the largest board, 20 x 20", [](LevelModel& m) {
             // The tutorial's cells stay in the top left corner and the added ones are filled with
             // A, so the words still match their cells.
             m.level.matrix.resize(20, m.level.matrix[0]);
             for (auto& row : m.level.matrix) row.resize(20, "A");
         }},
        {"as many words as cells", [](LevelModel& m) {
             m.level.matrix = {{"A", "B"}};
             m.level.words = {"AB", "BA"};
             m.level.questions = {"q", "q"};
             m.level.indices = {{{0, 0}, {0, 1}}, {{0, 1}, {0, 0}}};
         }},
        {"a one-row grid", [](LevelModel& m) {
             m.level.matrix = {{"F", "R", "I", "E", "N", "D"}};
             m.level.words = {"FRIEND"};
             m.level.questions = {"q"};
             m.level.indices = {{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}}};
         }},
    };
    for (const auto& c : cases) {
        LevelModel m = lm::TutorialLevel::Model();
        c.change(m);
        EXPECT_TRUE(LevelCheck::Check(m)) << c.what << ": " << LevelCheck::Check(m).reason;
    }
}

TEST(LevelCheck, RefusalIsLoggedWithSourceAndReason) {
    std::vector<std::string> lines;
    // The sink writes into a local vector by reference, so it has to be replaced before this
    // function returns.
    engine::Log::SetSink([&](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    LevelModel m = lm::TutorialLevel::Model();
    m.level.matrix[3].pop_back();

    EXPECT_FALSE(LevelCheck::FromText(m.ToJsonText(), "cached levels/s/l_3.dat"));
    EXPECT_FALSE(LevelCheck::FromText("not json", "level host answer 7"));
    // The accepted level must log nothing, which the count of two lines below confirms.
    EXPECT_TRUE(LevelCheck::FromText(lm::TutorialLevel::Text(), "tutorial"));
    engine::Log::SetSink({});

    ASSERT_EQ(lines.size(), 2u);
    // Rows are numbered from 0 in the reason: matrix[3] was shortened and the text says row 3.
    EXPECT_NE(lines[0].find("[LevelCheck] cached levels/s/l_3.dat: row 3"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("level host answer 7: the text is not JSON"), std::string::npos) << lines[1];
}

}  // namespace
