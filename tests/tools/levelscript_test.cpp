// The level-playing script maker: per word a drag from its first cell to its
// last and a wait for its stroke, in the level's order, and the command
// lines and files it refuses.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestEnv.h"
#include "tools/ToolTest.h"

namespace {

using lmtest::ShellQuote;

// A 3 x 3 level: CAT along the top row, COG down the diagonal, GYT up the right column.
const std::string kLevel =
    R"({"key":7,"level":{"matrix":[["C","A","T"],["X","O","Y"],["Z","W","G"]],)"
    R"("indices":[[[0,0],[0,1],[0,2]],[[0,0],[1,1],[2,2]],[[2,2],[1,2],[0,2]]],)"
    R"("words":["CAT","COG","GYT"],"questions":["a","b","c"]},"isLooped":false})";

// Runs the tool with its output kept in the given folder, where Out reads what it printed and
// ToolErrors what it complained about.
lmtest::CommandResult Levelscript(const std::string& args, const lmtest::TempDir& dir) {
    return lmtest::RunTool("levelscript", args, dir);
}
// Holds the output of the latest run only, so it has to be read before the next call of
// Levelscript on the same folder.
std::string Out(const lmtest::TempDir& dir) { return lmtest::ReadFile(dir / "out.txt"); }

// Compares whole scripts, so a changed order, an extra line or a missing newline fails as well as
// a wrong cell.
TEST(Levelscript, PlaysTheWordsOfALevelFileInOrderUnderTheBoard) {
    lmtest::TempDir dir;
    lmtest::WriteFile(dir / "l.dat", kLevel);
    // The args are appended to the quoted level path, which is why each one that is not empty
    // starts with a blank.
    struct Case {
        const char* what;
        std::string args;
        std::string script;
    };
    // Cell names are row then column, taken from the first and last index pair of a word: GYT runs
    // from [2,2] to [0,2], so its drag goes from Cell_2_2 to Cell_0_2, upwards. The pause stands
    // between words only, so two words give one "seconds" line and none after the last. Asking for
    // 9 words of a level with 3 plays all 3 and is no error.
    const std::vector<Case> cases = {
        {"every word, the game screen's board", "",
         "drag //UIGameScreen/Board/Cells/Cell_0_0 //UIGameScreen/Board/Cells/Cell_0_2\n"
         "wait-until //UIGameScreen/Board/Lines/Stroke_CAT active 60\n"
         "drag //UIGameScreen/Board/Cells/Cell_0_0 //UIGameScreen/Board/Cells/Cell_2_2\n"
         "wait-until //UIGameScreen/Board/Lines/Stroke_COG active 60\n"
         "drag //UIGameScreen/Board/Cells/Cell_2_2 //UIGameScreen/Board/Cells/Cell_0_2\n"
         "wait-until //UIGameScreen/Board/Lines/Stroke_GYT active 60\n"},
        {"two words, a pause between them, another board", " --words 2 --pause 1.5 --board //B",
         "drag //B/Cells/Cell_0_0 //B/Cells/Cell_0_2\n"
         "wait-until //B/Lines/Stroke_CAT active 60\n"
         "seconds 1.5\n"
         "drag //B/Cells/Cell_0_0 //B/Cells/Cell_2_2\n"
         "wait-until //B/Lines/Stroke_COG active 60\n"},
        {"more words asked than the level has", " --words 9 --board Canvas/Board",
         "drag Canvas/Board/Cells/Cell_0_0 Canvas/Board/Cells/Cell_0_2\n"
         "wait-until Canvas/Board/Lines/Stroke_CAT active 60\n"
         "drag Canvas/Board/Cells/Cell_0_0 Canvas/Board/Cells/Cell_2_2\n"
         "wait-until Canvas/Board/Lines/Stroke_COG active 60\n"
         "drag Canvas/Board/Cells/Cell_2_2 Canvas/Board/Cells/Cell_0_2\n"
         "wait-until Canvas/Board/Lines/Stroke_GYT active 60\n"},
    };
    for (const auto& c : cases) {
        // A failed run stops the test here, before a script that was not made is compared.
        ASSERT_EQ(Levelscript(ShellQuote(dir / "l.dat") + c.args, dir).exitCode, 0)
            << c.what << ": " << lmtest::ToolErrors(dir);
        EXPECT_EQ(Out(dir), c.script) << c.what;
    }
}

// Takes the level from --tutorial instead of a file, and with it another default board.
TEST(Levelscript, TheTutorialLevelGoesToTheTutorialScreensBoard) {
    lmtest::TempDir dir;
    ASSERT_EQ(Levelscript("--tutorial --pause 1.1 --words 2", dir).exitCode, 0) << lmtest::ToolErrors(dir);
    // HAVE covers four cells along row 0, columns 0 to 3, and NICE four cells down column 5, rows
    // 0 to 3.
    EXPECT_EQ(Out(dir),
              "drag //UITutorialScreen/Board/Cells/Cell_0_0 //UITutorialScreen/Board/Cells/Cell_0_3\n"
              "wait-until //UITutorialScreen/Board/Lines/Stroke_HAVE active 60\n"
              "seconds 1.1\n"
              "drag //UITutorialScreen/Board/Cells/Cell_0_5 //UITutorialScreen/Board/Cells/Cell_3_5\n"
              "wait-until //UITutorialScreen/Board/Lines/Stroke_NICE active 60\n");
    // Without --words the whole tutorial level is played, so words after the first two appear.
    ASSERT_EQ(Levelscript("--tutorial", dir).exitCode, 0);
    const std::string all = Out(dir);
    // Only FRIEND, six cells along row 5, is looked for, which leaves the rest of the tutorial
    // level free to change without breaking this test.
    EXPECT_NE(all.find("drag //UITutorialScreen/Board/Cells/Cell_5_0 //UITutorialScreen/Board/Cells/Cell_5_5\n"
                       "wait-until //UITutorialScreen/Board/Lines/Stroke_FRIEND active 60\n"),
              std::string::npos)
        << all;
}

// Every refusal here ends with exit code 2, whether the fault lies in the arguments or in the
// level file.
TEST(Levelscript, RefusesBadArgumentsAndLevelsItCannotPlay) {
    lmtest::TempDir dir;
    lmtest::WriteFile(dir / "l.dat", kLevel);
    std::string misspelt = kLevel;
    // Both texts are five characters with their quotes. The cells [2,2], [1,2], [0,2] still spell
    // GYT, so the file stays valid JSON with a word that disagrees with its matrix.
    misspelt.replace(misspelt.find("\"GYT\""), 5, "\"GOT\"");
    lmtest::WriteFile(dir / "misspelt.dat", misspelt);
    lmtest::WriteFile(dir / "text.dat", "not a level");
    const std::string level = ShellQuote(dir / "l.dat");
    // Numbers must be whole values of the right kind: "two" and "1s" are refused rather than read
    // as far as they go, and so are zero words and a negative pause. A board may hold no blank,
    // since blanks separate the parts of a script line.
    const std::vector<lmtest::Refusal> cases = {
        {"no level", "", 2, "exactly one"},
        {"a file and the tutorial", level + " --tutorial", 2, "exactly one"},
        {"two files", level + " " + level, 2, "more than one"},
        {"a missing file", ShellQuote(dir / "none.dat"), 2, "cannot read"},
        {"a word its cells do not spell", ShellQuote(dir / "misspelt.dat"), 2, "not a playable level"},
        {"a file that is not JSON", ShellQuote(dir / "text.dat"), 2, "not a playable level"},
        {"no words", level + " --words 0", 2, "bad --words"},
        {"words not a number", level + " --words two", 2, "bad --words"},
        {"a negative pause", level + " --pause -1", 2, "bad --pause"},
        {"a pause with a unit", level + " --pause 1s", 2, "bad --pause"},
        {"a board with a blank", level + " --board 'A B'", 2, "bad --board"},
        {"a board ending in /", level + " --board //A/", 2, "bad --board"},
        {"an option without its value", level + " --words", 2, "missing value"},
        {"an unknown option", level + " --level 3", 2, "unknown option"},
    };
    for (const auto& c : cases) {
        const auto result = Levelscript(c.args, dir);
        lmtest::ExpectRefused(c, result, lmtest::ToolErrors(dir));
        // Output is checked as well as the exit code, because a script cut short could still be
        // run by whoever reads it.
        EXPECT_EQ(Out(dir), "") << c.what << ": nothing to play is printed";
    }
}

}  // namespace
