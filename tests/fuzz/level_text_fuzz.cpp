// Level files as the game reads them from the install, the cache and the
// level hosts' decrypted answers: the record's JSON shape and the level check.
//   - a record the reader takes is written back (the cached copy) and read again unchanged;
//   - the check accepts exactly the records of the right shape that pass it;
//   - an accepted level is playable: a rectangular grid of one-letter cells
//     no larger than a board may be, one to as many words as cells, as many
//     questions and cell lists as words, and every word's cells on
//     the board, one step apart in one of the eight directions, spelling it.

#include <cstdlib>

#include "game/level/LevelCheck.h"
#include "game/level/LevelLetters.h"
#include "game/level/LevelModel.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using lm::LevelLetters;
using lm::ProgressManager::Level;
using lm::ProgressManager::LevelModel;

void CheckPlayable(const Level& level) {
    const auto rows = level.matrix.size();
    FUZZ_CHECK(rows > 0 && !level.matrix.front().empty(), "an accepted level has no grid");
    const auto columns = level.matrix.front().size();
    FUZZ_CHECK(rows <= lm::LevelCheck::kMaxSide && columns <= lm::LevelCheck::kMaxSide,
               "an accepted grid is larger than a board may be");
    FUZZ_CHECK(level.SizeY() == static_cast<std::int32_t>(rows) &&
                   level.SizeX() == static_cast<std::int32_t>(columns),
               "the sizes do not count the grid");
    for (const auto& row : level.matrix) {
        FUZZ_CHECK(row.size() == columns, "rows of different lengths");
        for (const auto& cell : row) {
            const auto letters = LevelLetters::CodePoints(cell);
            FUZZ_CHECK(letters && letters->size() == 1, "a grid cell is not one letter");
        }
    }
    FUZZ_CHECK(!level.words.empty() && level.words.size() <= rows * columns,
               "an accepted level has no words, or more words than cells");
    FUZZ_CHECK(level.questions.size() == level.words.size() && level.indices.size() == level.words.size(),
               "words, questions and cell lists differ in number");
    for (std::size_t w = 0; w < level.words.size(); ++w) {
        const auto letters = LevelLetters::CodePoints(level.words[w]);
        const auto& cells = level.indices[w];
        FUZZ_CHECK(letters && letters->size() >= 2 && cells.size() == letters->size(),
                   "word " + std::to_string(w) + " does not have one cell per letter");
        const long long dRow = static_cast<long long>(cells[1][0]) - cells[0][0];
        const long long dColumn = static_cast<long long>(cells[1][1]) - cells[0][1];
        FUZZ_CHECK((dRow != 0 || dColumn != 0) && std::llabs(dRow) <= 1 && std::llabs(dColumn) <= 1,
                   "word " + std::to_string(w) + " does not start with a step in one of the eight directions");
        for (std::size_t k = 0; k < cells.size(); ++k) {
            const auto [row, column] = cells[k];
            FUZZ_CHECK(row >= 0 && column >= 0 && static_cast<std::size_t>(row) < rows &&
                           static_cast<std::size_t>(column) < columns,
                       "word " + std::to_string(w) + " has a cell outside the grid");
            const long long index = level.CellIndex(row, column);
            FUZZ_CHECK(index >= 0 && static_cast<std::size_t>(index) < rows * columns,
                       "a cell index outside the board");
            if (k > 0) {
                FUZZ_CHECK(row - cells[k - 1][0] == dRow && column - cells[k - 1][1] == dColumn,
                           "word " + std::to_string(w) + " leaves its straight line");
            }
            const auto cell = LevelLetters::CodePoints(level.matrix[row][column]);
            FUZZ_CHECK(LevelLetters::Upper(cell->front()) == (*letters)[k],
                       "word " + std::to_string(w) + " is not spelled by its cells");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lmfuzz::Setup();
    const std::string_view text = lmfuzz::AsText(data, size);

    std::string error;
    const auto shaped = LevelModel::FromJsonText(text, &error);
    if (shaped) {
        const auto again = LevelModel::FromJsonText(shaped->ToJsonText());
        FUZZ_CHECK(again && *again == *shaped, "a level record does not read back as it was written");
    } else {
        FUZZ_CHECK(!error.empty(), "a record was refused without a reason");
    }

    const auto level = lm::LevelCheck::FromText(text, "fuzz input");
    FUZZ_CHECK(level.has_value() == (shaped && lm::LevelCheck::Check(*shaped).Ok()),
               "the check from text and the check of the parsed record disagree");
    if (!level) return 0;
    CheckPlayable(level->level);
    const auto cached = lm::LevelCheck::FromText(level->ToJsonText(), "cached copy");
    FUZZ_CHECK(cached && *cached == *level, "the cached copy of an accepted level is not the same level");
    return 0;
}
