#pragma once
// The one check a level passes wherever it enters the game (shipped copy,
// cached file, level-host answer, tutorial). A level that fails counts as no
// level, with a log line naming where it came from and why.
//
// A playable level has:
//   - a grid of 1 to kMaxSide rows and columns, every row the same length,
//     every cell one character (one code point);
//   - at least one word and at most one word per cell, and as many
//     questions and cell lists as words;
//   - words in upper case of at least two letters;
//   - for each word, one cell per letter, all inside the grid, each one step
//     from the last in the same one of the eight directions, spelling the
//     word against the upper-cased letters of the grid.
// A word may be listed twice; each listing must spell it.

#include <cstddef>
#include <optional>
#include <string_view>

#include "game/level/CheckResult.h"
#include "game/level/Level.h"
#include "game/level/LevelModel.h"

namespace lm {

class LevelCheck {
public:
    // Twice the largest board the game ships or generates (10 x 10).
    static constexpr std::size_t kMaxSide = 20;

    static CheckResult Check(const ProgressManager::Level& level);
    static CheckResult Check(const ProgressManager::LevelModel& model) { return Check(model.level); }

    // The model when it passes; nullopt and "[LevelCheck] <source>: <reason>" otherwise.
    static std::optional<ProgressManager::LevelModel> Accept(ProgressManager::LevelModel model,
                                                             std::string_view source);
    // Level JSON text parsed and checked in one step, logged the same way.
    static std::optional<ProgressManager::LevelModel> FromText(std::string_view text, std::string_view source);
};

}  // namespace lm
