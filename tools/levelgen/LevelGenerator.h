#pragma once
// Builds word-search levels from a list of words and clues, deterministically
// from a seed: grids grow from 6 x 6 with 4 words to 10 x 10 with 10 words,
// words run in all eight directions with some crossing, no word is listed
// twice in a level, the filler letters are drawn by English letter
// frequency and spell no blocked word in any of the eight directions (nor a
// second copy of a level's word).

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "game/level/LevelModel.h"

namespace levelgen {

struct WordEntry {
    std::string word;  // upper case A-Z
    std::string clue;
};

// "WORD | clue" lines; '#' starts a comment line. nullopt with *error on a bad line.
std::optional<std::vector<WordEntry>> ParseWords(const std::string& text, std::string* error);
// One word of 3 or more letters a line; '#' comments.
std::optional<std::vector<std::string>> ParseBlocklist(const std::string& text, std::string* error);

// Deterministic from its seed on every platform (own integer ranges over mt19937_64).
class Rng {
public:
    explicit Rng(std::uint64_t seed) : _engine(seed) {}
    // Uniform in [0, n); 0 when n is 0.
    std::uint64_t Below(std::uint64_t n);

private:
    std::mt19937_64 _engine;
};

struct LevelShape {
    int size = 6;   // columns and rows
    int words = 4;  // words in the level
};

class LevelGenerator {
public:
    // Fails with *error when a word holds a blocked word or the lists are unusable.
    static std::optional<LevelGenerator> Create(std::vector<WordEntry> words, std::vector<std::string> blocklist,
                                                std::uint64_t seed, std::string* error);

    // Levels grow over the first kGrowthLevels: 6 x 6 with 4 words at level 0,
    // 10 x 10 with 10 words from level 59 on.
    static constexpr int kGrowthLevels = 60;
    static LevelShape ShapeOf(int index);

    // The next level; levels must be made in order from index 0, since word
    // and direction use carry over from one level to the next. So a longer
    // run with the same seed starts with the same levels as a shorter one.
    std::optional<lm::ProgressManager::LevelModel> Make(int index, std::int64_t key, std::string* error);

    static constexpr std::array<std::array<int, 2>, 8> kDirections = {{
        {-1, 0},
        {-1, 1},
        {0, 1},
        {1, 1},
        {1, 0},
        {1, -1},
        {0, -1},
        {-1, -1},
    }};

private:
    LevelGenerator(std::vector<WordEntry> words, std::vector<std::string> blocklist, std::uint64_t seed);

    struct Placed {
        std::size_t entry;
        int row, column, direction;
    };
    std::optional<std::vector<std::size_t>> PickWords(const LevelShape& shape);
    bool PlaceAll(const LevelShape& shape, const std::vector<std::size_t>& picked, std::vector<char>& grid,
                  std::vector<Placed>& placed);
    bool FillAndRepair(const LevelShape& shape, const std::vector<Placed>& placed, std::vector<char>& grid);

    std::vector<WordEntry> _words;
    std::vector<std::string> _blocklist;
    std::vector<int> _wordUses;
    std::array<int, 8> _directionUses{};
    Rng _rng;
};

}  // namespace levelgen
