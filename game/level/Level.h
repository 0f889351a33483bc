#pragma once
// ProgressManager::Level: the letter grid of a level with its words and
// questions, the object under "level" in a level file.
//
//   "matrix":    rows from the top, each an array of one-letter strings
//   "indices":   per word, its cells [row, column] from first letter to last
//   "words":     the hidden words, upper case, in level order
//   "questions": one clue per word, same order
//   "SizeX", "SizeY": written with every level; ignored when read
//
// ProgressManager only scopes the level records, so here it is a namespace.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/Json.h"

namespace lm::ProgressManager {

struct Level {
    // One cell of a word: {row, column}, both from 0, row 0 at the top.
    using Cell = std::array<std::int32_t, 2>;

    std::vector<std::vector<std::string>> matrix;
    std::vector<std::vector<Cell>> indices;
    std::vector<std::string> words;
    std::vector<std::string> questions;

    // Columns: the length of the first row (0 without rows).
    std::int32_t SizeX() const;
    // Rows.
    std::int32_t SizeY() const;
    // Row-major cell index: row * SizeX + column.
    std::int32_t CellIndex(std::int32_t row, std::int32_t column) const { return row * SizeX() + column; }

    // Reads the object under "level". Missing or null members read as empty;
    // a member of the wrong shape fails with a reason. Never throws.
    static std::optional<Level> FromJson(const engine::Json& j, std::string* error = nullptr);

    bool operator==(const Level&) const = default;
};

void to_json(engine::Json& j, const Level& level);
void to_json(nlohmann::ordered_json& j, const Level& level);
// Throws a JSON exception for a level of the wrong shape (for engine::JsonTo).
void from_json(const engine::Json& j, Level& level);

}  // namespace lm::ProgressManager
