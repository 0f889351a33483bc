/*
 * Decides whether a parsed level can be played. Check validates the grid first and builds a flat
 * list of its upper-cased letters, then compares the list sizes, and only then passes each word to
 * CheckWord, which relies on all of that. The first problem found ends the check and becomes the
 * reason. FromText parses and then goes through Accept, so text and ready-made models meet the
 * same rules and are logged alike.
 */
#include "game/level/LevelCheck.h"

#include <fmt/format.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "game/level/LevelLetters.h"

namespace lm {

using ProgressManager::Level;
using ProgressManager::LevelModel;

namespace {

// Expects what Check has already established: equally long rows, an entry in level.indices for i,
// and upperGrid holding one letter per cell in row-major order.
CheckResult CheckWord(const Level& level, const std::vector<char32_t>& upperGrid, std::size_t i) {
    const std::string& word = level.words[i];
    const auto label = fmt::format("word {} \"{}\"", i, word);
    auto letters = LevelLetters::CodePoints(word);
    if (!letters) return CheckResult::Fail(label + " is not valid UTF-8");
    // A direction needs two cells. Together with the equal-count test below, this is what makes
    // cells[0] and cells[1] valid further down.
    if (letters->size() < 2) return CheckResult::Fail(label + " has fewer than two letters");
    // Words must already be upper case because the spelling loop upper-cases only the grid side.
    if (LevelLetters::Upper(word) != word) return CheckResult::Fail(label + " is not upper case");

    const auto& cells = level.indices[i];
    if (cells.size() != letters->size())
        return CheckResult::Fail(fmt::format("{} has {} letters but {} cells", label, letters->size(), cells.size()));

    const std::int32_t sizeX = level.SizeX();
    const std::int32_t sizeY = level.SizeY();
    // Bounds are tested for every cell before any arithmetic on them, so the differences below
    // stay small and the index into upperGrid stays within it.
    for (std::size_t k = 0; k < cells.size(); ++k) {
        const auto [row, column] = cells[k];
        if (row < 0 || row >= sizeY || column < 0 || column >= sizeX)
            return CheckResult::Fail(
                fmt::format("{}: cell [{},{}] lies outside the {} x {} grid", label, row, column, sizeX, sizeY));
    }
    // The first two cells fix the step for the whole word. Cells [0,0] and [1,1] give (1,1), a
    // diagonal; [0,0] and [0,2] give (0,2), which is too far; a repeated cell gives (0,0), which
    // is no direction.
    const std::int32_t dRow = cells[1][0] - cells[0][0];
    const std::int32_t dColumn = cells[1][1] - cells[0][1];
    if (std::abs(dRow) > 1 || std::abs(dColumn) > 1 || (dRow == 0 && dColumn == 0))
        return CheckResult::Fail(label + ": its first two cells are not neighbours");
    // Each later pair must repeat that step exactly, so [0,0], [0,1], [0,2] passes while [0,0],
    // [0,1], [1,1] turns and fails.
    for (std::size_t k = 2; k < cells.size(); ++k) {
        if (cells[k][0] - cells[k - 1][0] != dRow || cells[k][1] - cells[k - 1][1] != dColumn)
            return CheckResult::Fail(label + ": its cells do not run in one straight line");
    }
    // The loop runs on after a mismatch so that the reason can show everything the cells spell.
    std::string spelled;
    bool matches = true;
    for (std::size_t k = 0; k < cells.size(); ++k) {
        // Row-major lookup: in a grid 5 columns wide, cell [2,3] is entry 2 * 5 + 3 = 13.
        const char32_t letter = upperGrid[cells[k][0] * sizeX + cells[k][1]];
        spelled += LevelLetters::Encode(letter);
        if (letter != (*letters)[k]) matches = false;
    }
    if (!matches) return CheckResult::Fail(fmt::format("{}: its cells spell \"{}\"", label, spelled));
    return CheckResult::Pass();
}

}  // namespace

CheckResult LevelCheck::Check(const Level& level) {
    if (level.matrix.empty() || level.matrix.front().empty()) return CheckResult::Fail("the grid is empty");
    const std::size_t sizeX = level.matrix.front().size();
    if (sizeX > kMaxSide || level.matrix.size() > kMaxSide)
        return CheckResult::Fail(fmt::format("the {} x {} grid is larger than {} x {}", sizeX, level.matrix.size(),
                                             kMaxSide, kMaxSide));
    // The grid's letters upper-cased, row-major.
    std::vector<char32_t> upperGrid;
    // The side limit above has already capped this at kMaxSide * kMaxSide, that is 400 letters.
    upperGrid.reserve(sizeX * level.matrix.size());
    for (std::size_t r = 0; r < level.matrix.size(); ++r) {
        const auto& row = level.matrix[r];
        // Uneven rows would shift every later letter in upperGrid, and the row * sizeX + column
        // lookup would then hit the wrong cell.
        if (row.size() != sizeX)
            return CheckResult::Fail(fmt::format("row {} has {} cells, row 0 has {}", r, row.size(), sizeX));
        for (std::size_t c = 0; c < row.size(); ++c) {
            auto cps = LevelLetters::CodePoints(row[c]);
            if (!cps || cps->size() != 1)
                return CheckResult::Fail(fmt::format("grid cell [{},{}] is not one character", r, c));
            upperGrid.push_back(LevelLetters::Upper(cps->front()));
        }
    }
    // CheckWord indexes level.indices by word number, so the counts must agree before the loop
    // below.
    if (level.words.size() != level.questions.size() || level.words.size() != level.indices.size())
        return CheckResult::Fail(fmt::format("{} words, {} questions and {} cell lists", level.words.size(),
                                             level.questions.size(), level.indices.size()));
    if (level.words.empty()) return CheckResult::Fail("the level has no words");
    if (level.words.size() > upperGrid.size())
        return CheckResult::Fail(
            fmt::format("{} words for the {} cells of the grid", level.words.size(), upperGrid.size()));
    for (std::size_t i = 0; i < level.words.size(); ++i) {
        if (auto result = CheckWord(level, upperGrid, i); !result) return result;
    }
    return CheckResult::Pass();
}

std::optional<LevelModel> LevelCheck::Accept(LevelModel model, std::string_view source) {
    if (auto result = Check(model); !result) {
        engine::Log::Warning("[LevelCheck] {}: {}", source, result.reason);
        return std::nullopt;
    }
    return model;
}

std::optional<LevelModel> LevelCheck::FromText(std::string_view text, std::string_view source) {
    std::string error;
    auto model = LevelModel::FromJsonText(text, &error);
    if (!model) {
        engine::Log::Warning("[LevelCheck] {}: {}", source, error);
        return std::nullopt;
    }
    // The model is moved on, so its strings and grid are not copied again.
    return Accept(std::move(*model), source);
}

}  // namespace lm
