/*
 * Makes word search levels: it reads a word list and a blocklist, checks them against each other,
 * and builds one letter grid for each request. Create refuses lists that could not serve every
 * grid size, and Make then works in attempts: it picks words, lays them out, fills the empty cells
 * and changes filler letters until no blocked word and no second copy of a level word can be read.
 * A stage that fails drops the whole attempt. The use counts of words and directions steer later
 * choices and change only when a level succeeds, while the random state moves with every draw, so
 * a level depends on the seed and on the calls made before it.
 */
#include "LevelGenerator.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <set>
#include <sstream>

namespace levelgen {

namespace {

// The carriage return is trimmed as well, so files with Windows line ends read the same. A line of
// blanks alone gives an empty string.
std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// Changes only a to z, whatever the locale. Other bytes stay as they are and are turned down later
// by AllLetters.
std::string UpperAscii(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// Expects text that UpperAscii has already passed over; an empty string does not count as letters.
bool AllLetters(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

std::string Reversed(std::string s) {
    std::reverse(s.begin(), s.end());
    return s;
}

// Looks for b in both reading directions, because a word in the grid can be read backwards too:
// "DOGMA" contains "GOD" through its reverse "DOG".
bool Contains(const std::string& a, const std::string& b) {
    return a.find(b) != std::string::npos || a.find(Reversed(b)) != std::string::npos;
}

// Picks an index with probability proportional to its weight.
std::size_t PickWeighted(Rng& rng, const std::vector<std::uint64_t>& weights) {
    // Draws a number below the sum and walks along the weights until it falls inside one. With
    // weights 2 and 3 the draws 0 and 1 give index 0, and 2 to 4 give index 1. The list must not
    // be empty, which the callers see to; if all weights are zero, the last index comes out.
    std::uint64_t total = 0;
    for (auto w : weights) total += w;
    std::uint64_t at = rng.Below(total);
    for (std::size_t i = 0; i < weights.size(); ++i) {
        if (at < weights[i]) return i;
        at -= weights[i];
    }
    return weights.size() - 1;
}

constexpr int kMinWord = 3;
// Equal to the side of the largest grid, 6 + 4 in ShapeOf, so even the longest word fits there.
constexpr int kMaxWord = 10;
// The shortest blocked word: two letters would block half the grid's pairs.
constexpr std::size_t kMinBlocked = 3;

// English letter frequencies A to Z, in tenths of a percent: filler drawn
// from them reads like the words around it (J, Q, X and Z seldom, E often).
constexpr std::array<std::uint64_t, 26> kLetterWeights = {82, 15, 28, 43, 127, 22, 20, 61, 70, 2,  8, 40, 24,
                                                          67, 75, 19, 1,  60,  63, 91, 28, 10, 24, 2, 20, 1};

}  // namespace

// Gives an even choice from 0 to n - 1. Draws at or above the largest multiple of n that fits are
// thrown away, because a plain remainder would give the low results slightly more often. For n = 0
// it returns 0 without a draw, which avoids a division by zero.
std::uint64_t Rng::Below(std::uint64_t n) {
    if (n == 0) return 0;
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    const std::uint64_t limit = kMax - (kMax % n);
    std::uint64_t v;
    do {
        v = _engine();
    } while (v >= limit);
    return v % n;
}

// Stops at the first bad line, so the caller gets either the whole list or one message. error is
// written only on failure and must not be null then.
std::optional<std::vector<WordEntry>> ParseWords(const std::string& text, std::string* error) {
    std::vector<WordEntry> out;
    std::set<std::string> seen;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank lines and comments count too, so the number in a message matches the line in the
        // file.
        ++number;
        line = Trim(line);
        if (line.empty() || line[0] == '#') continue;
        // Only the first bar divides the line, so a clue may hold bars: "cat | a pet | small"
        // gives CAT with the clue "a pet | small".
        const auto bar = line.find('|');
        if (bar == std::string::npos) {
            *error = fmt::format("line {}: expected \"WORD | clue\"", number);
            return std::nullopt;
        }
        WordEntry e{UpperAscii(Trim(line.substr(0, bar))), Trim(line.substr(bar + 1))};
        if (!AllLetters(e.word) || e.word.size() < kMinWord || e.word.size() > kMaxWord) {
            *error = fmt::format("line {}: \"{}\" is not a word of {} to {} letters A-Z", number, e.word, kMinWord,
                                 kMaxWord);
            return std::nullopt;
        }
        if (e.clue.empty()) {
            *error = fmt::format("line {}: \"{}\" has no clue", number, e.word);
            return std::nullopt;
        }
        // Compared after the change to capitals, so "Cat" and "CAT" are the same word.
        if (!seen.insert(e.word).second) {
            *error = fmt::format("line {}: \"{}\" is listed twice", number, e.word);
            return std::nullopt;
        }
        out.push_back(std::move(e));
    }
    return out;
}

// Follows the line rules of ParseWords, but sets no upper length and keeps duplicates, which only
// cost another scan of the grid.
std::optional<std::vector<std::string>> ParseBlocklist(const std::string& text, std::string* error) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        line = Trim(line);
        if (line.empty() || line[0] == '#') continue;
        std::string w = UpperAscii(line);
        if (!AllLetters(w) || w.size() < kMinBlocked) {
            *error = fmt::format("line {}: \"{}\" is not a word of {} or more letters A-Z", number, line, kMinBlocked);
            return std::nullopt;
        }
        out.push_back(std::move(w));
    }
    return out;
}

// The count of uses takes its size from the member _words, as the parameter has already been moved
// from. _words must therefore stay declared before _wordUses.
LevelGenerator::LevelGenerator(std::vector<WordEntry> words, std::vector<std::string> blocklist, std::uint64_t seed)
    : _words(std::move(words)), _blocklist(std::move(blocklist)), _wordUses(_words.size(), 0), _rng(seed) {}

std::optional<LevelGenerator> LevelGenerator::Create(std::vector<WordEntry> words, std::vector<std::string> blocklist,
                                                     std::uint64_t seed, std::string* error) {
    // A blocked word inside a level word could never be mended later, because FillAndRepair
    // changes filler cells only.
    for (const auto& e : words) {
        for (const auto& b : blocklist) {
            if (Contains(e.word, b)) {
                *error = fmt::format("\"{}\" holds the blocked word \"{}\"", e.word, b);
                return std::nullopt;
            }
        }
    }
    // Each grid size needs at least twice its side in words that fit it: 12 words of up to 6
    // letters for 6 x 6, and 20 of up to 10 letters for 10 x 10.
    for (int size = 6; size <= kMaxWord; ++size) {
        const auto n = std::count_if(words.begin(), words.end(),
                                     [&](const WordEntry& e) { return static_cast<int>(e.word.size()) <= size; });
        if (n < 2 * size) {
            *error = fmt::format("too few words for {} x {} levels", size, size);
            return std::nullopt;
        }
    }
    return LevelGenerator(std::move(words), std::move(blocklist), seed);
}

LevelShape LevelGenerator::ShapeOf(int index) {
    index = std::max(index, 0);
    LevelShape s;
    // One size step every 12 levels; 4 words at level 0 up to 10 at level 59, rounded in between.
    s.size = 6 + std::min(4, index / 12);
    // Adding half the divisor before the integer division rounds to the nearest whole. With the
    // growth ending at level 59, level 4 gives 107 / 118 = 0 extra words, level 5 gives 119 / 118
    // = 1, and level 59 gives 767 / 118 = 6.
    s.words = 4 + std::min(6, (index * 12 + (kGrowthLevels - 1)) / (2 * (kGrowthLevels - 1)));
    return s;
}

// Gives indexes into _words, or nothing when no word is left that fits the budget beside those
// already picked.
std::optional<std::vector<std::size_t>> LevelGenerator::PickWords(const LevelShape& shape) {
    std::vector<std::size_t> picked;
    // Letters the words may take, leaving room for filler and keeping placements easy.
    int budget = shape.size * shape.size * 3 / 5;
    for (int k = 0; k < shape.words; ++k) {
        // The first word is long, so that every grid has a word across most of it.
        const int minLen = k == 0 ? std::max(kMinWord, shape.size - 2) : kMinWord;
        // Three letters are held back for each word still to come, so that an early long word
        // cannot use up the budget. A 6 x 6 grid has 108 / 5 = 21 letters, and with three words to
        // follow the first may take at most 12 of them.
        const int wordsLeft = shape.words - k - 1;
        std::vector<std::size_t> candidates;
        std::vector<std::uint64_t> weights;
        for (std::size_t i = 0; i < _words.size(); ++i) {
            const auto& w = _words[i].word;
            const int len = static_cast<int>(w.size());
            if (len < minLen || len > shape.size || len + wordsLeft * kMinWord > budget) continue;
            bool related = false;
            // Neither word may hold the other in either direction, or the grid would show the
            // shorter one a second time inside the longer. This also keeps a word from being
            // picked twice, since it contains itself.
            for (auto p : picked) related = related || Contains(_words[p].word, w) || Contains(w, _words[p].word);
            if (related) continue;
            const std::uint64_t uses = static_cast<std::uint64_t>(_wordUses[i]);
            candidates.push_back(i);
            // An unused word weighs 1001, one used once 251 and one used twice 112. The leading 1
            // keeps a much used word possible, so the list never runs dry for that reason.
            weights.push_back(1 + 1000 / ((1 + uses) * (1 + uses)));
        }
        if (candidates.empty()) return std::nullopt;
        const auto choice = candidates[PickWeighted(_rng, weights)];
        picked.push_back(choice);
        budget -= static_cast<int>(_words[choice].word.size());
    }
    return picked;
}

bool LevelGenerator::PlaceAll(const LevelShape& shape, const std::vector<std::size_t>& picked, std::vector<char>& grid,
                              std::vector<Placed>& placed) {
    const int n = shape.size;
    // Which placed words own each cell.
    std::vector<std::vector<std::size_t>> owners(grid.size());
    // A copy, so that an attempt that fails later does not change the counts kept across levels.
    auto directionUses = _directionUses;
    std::vector<std::size_t> order = picked;
    // Long words go first, while the grid is still empty enough for them. Equal lengths keep the
    // order in which they were picked.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return _words[a].word.size() > _words[b].word.size(); });

    for (std::size_t entry : order) {
        const std::string& w = _words[entry].word;
        const int len = static_cast<int>(w.size());
        const int maxUse = *std::max_element(directionUses.begin(), directionUses.end());
        std::vector<Placed> options;
        std::vector<std::uint64_t> weights;
        for (int r = 0; r < n; ++r) {
            for (int c = 0; c < n; ++c) {
                for (int d = 0; d < 8; ++d) {
                    // The word runs in a straight line, so if its last cell lies inside the grid,
                    // all the cells between do too.
                    const int er = r + kDirections[d][0] * (len - 1);
                    const int ec = c + kDirections[d][1] * (len - 1);
                    if (er < 0 || er >= n || ec < 0 || ec >= n) continue;
                    bool fits = true;
                    int crossings = 0;
                    std::vector<std::size_t> shared;
                    for (int k = 0; k < len && fits; ++k) {
                        const int cell = (r + kDirections[d][0] * k) * n + (c + kDirections[d][1] * k);
                        // Zero marks an empty cell. A filled one fits only if it already holds the
                        // same letter, and then counts as a crossing.
                        if (grid[cell] == 0) continue;
                        if (grid[cell] != w[k]) {
                            fits = false;
                            break;
                        }
                        ++crossings;
                        for (auto o : owners[cell]) {
                            // Two words share at most one cell: no word lies along another.
                            if (std::find(shared.begin(), shared.end(), o) != shared.end()) fits = false;
                            shared.push_back(o);
                        }
                    }
                    if (!fits) continue;
                    options.push_back({entry, r, c, d});
                    // The further a direction lags behind the most used one, the heavier it
                    // weighs: two uses behind gives 1 + 3 * 2 = 7. A place that crosses another
                    // word weighs six times as much, here 42.
                    const std::uint64_t directionWeight = 1 + 3 * static_cast<std::uint64_t>(maxUse - directionUses[d]);
                    weights.push_back(directionWeight * (crossings > 0 ? 6 : 1));
                }
            }
        }
        // The grid and the list stay half filled on failure, so the caller must start the next
        // attempt with new ones.
        if (options.empty()) return false;
        const Placed p = options[PickWeighted(_rng, weights)];
        for (int k = 0; k < len; ++k) {
            const int cell =
                (p.row + kDirections[p.direction][0] * k) * n + (p.column + kDirections[p.direction][1] * k);
            grid[cell] = w[k];
            // The word joins the list only after this loop, so the current size is the index it is
            // about to get.
            owners[cell].push_back(placed.size());
        }
        ++directionUses[p.direction];
        placed.push_back(p);
    }
    return true;
}

bool LevelGenerator::FillAndRepair(const LevelShape& shape, const std::vector<Placed>& placed,
                                   std::vector<char>& grid) {
    const int n = shape.size;
    const std::vector<std::uint64_t> letterWeights(kLetterWeights.begin(), kLetterWeights.end());
    auto fillerLetter = [&] { return static_cast<char>('A' + PickWeighted(_rng, letterWeights)); };
    std::vector<bool> filler(grid.size());
    for (std::size_t i = 0; i < grid.size(); ++i) {
        // Remembered before the letter is drawn, because afterwards filler looks like any other
        // letter, and only filler may be changed later.
        filler[i] = grid[i] == 0;
        if (filler[i]) grid[i] = fillerLetter();
    }
    // Where each level word is meant to be: its two end cells, in either order.
    std::vector<std::pair<int, int>> ends;
    for (const auto& p : placed) {
        const int len = static_cast<int>(_words[p.entry].word.size());
        const int a = p.row * n + p.column;
        const int b = (p.row + kDirections[p.direction][0] * (len - 1)) * n +
                      (p.column + kDirections[p.direction][1] * (len - 1));
        // Sorted, so that a word which reads the same both ways matches its own place from either
        // end: cells 14 and 2 become 2 and 14.
        ends.emplace_back(std::min(a, b), std::max(a, b));
    }

    // Every round searches the whole grid again, since a new letter can spell something new. The
    // limit ends a grid that keeps doing so.
    for (int round = 0; round < 2000; ++round) {
        std::vector<std::vector<int>> problems;
        // Collects each place where target can be read in one of the eight directions. A level
        // word passes its own place as allowed; a blocked word passes null, so every find is a
        // problem.
        auto scan = [&](const std::string& target, const std::pair<int, int>* allowed) {
            const int len = static_cast<int>(target.size());
            for (int r = 0; r < n; ++r) {
                for (int c = 0; c < n; ++c) {
                    for (int d = 0; d < 8; ++d) {
                        const int er = r + kDirections[d][0] * (len - 1);
                        const int ec = c + kDirections[d][1] * (len - 1);
                        if (er < 0 || er >= n || ec < 0 || ec >= n) continue;
                        std::vector<int> cells;
                        bool match = true;
                        for (int k = 0; k < len && match; ++k) {
                            const int cell = (r + kDirections[d][0] * k) * n + (c + kDirections[d][1] * k);
                            match = grid[cell] == target[k];
                            cells.push_back(cell);
                        }
                        if (!match) continue;
                        const auto found = std::make_pair(std::min(cells.front(), cells.back()),
                                                          std::max(cells.front(), cells.back()));
                        if (allowed && found == *allowed) continue;
                        problems.push_back(std::move(cells));
                    }
                }
            }
        };
        for (const auto& b : _blocklist) scan(b, nullptr);
        for (std::size_t i = 0; i < placed.size(); ++i) scan(_words[placed[i].entry].word, &ends[i]);
        if (problems.empty()) return true;
        for (const auto& cells : problems) {
            std::vector<int> free;
            for (int cell : cells)
                if (filler[cell]) free.push_back(cell);
            // Spelled by the words' own letters: this layout cannot be mended.
            if (free.empty()) return false;
            // One random filler cell of each find is drawn again. The new letter may equal the old
            // one, and the next round then reports the same find once more.
            const int cell = free[_rng.Below(free.size())];
            grid[cell] = fillerLetter();
        }
    }
    return false;
}

// Tries up to 500 layouts. The random state is not reset between them, so each attempt draws anew.
// error is written only when all of them fail.
std::optional<lm::ProgressManager::LevelModel> LevelGenerator::Make(int index, std::int64_t key,
                                                                    std::string* error) {
    const LevelShape shape = ShapeOf(index);
    for (int attempt = 0; attempt < 500; ++attempt) {
        auto picked = PickWords(shape);
        if (!picked) continue;
        std::vector<char> grid(static_cast<std::size_t>(shape.size * shape.size), 0);
        std::vector<Placed> placed;
        if (!PlaceAll(shape, *picked, grid, placed)) continue;
        // Some crossing in every level: fewer filled cells than the words have letters.
        const auto filled = std::count_if(grid.begin(), grid.end(), [](char ch) { return ch != 0; });
        std::size_t wordLetters = 0;
        for (const auto& p : placed) wordLetters += _words[p.entry].word.size();
        // A crossing cell is filled once but counted in two words: words of 5 and 4 letters that
        // cross fill 8 cells, not 9. Equal numbers mean no crossing, and the attempt is dropped. A
        // single word has nothing to cross and is let through.
        if (placed.size() > 1 && static_cast<std::size_t>(filled) == wordLetters) continue;
        if (!FillAndRepair(shape, placed, grid)) continue;

        // Words are listed in a shuffled order, not the placing order.
        for (std::size_t i = placed.size(); i > 1; --i) std::swap(placed[i - 1], placed[_rng.Below(i)]);
        lm::ProgressManager::LevelModel model;
        model.Key = key;
        model.IsLooped = false;
        auto& level = model.level;
        for (int r = 0; r < shape.size; ++r) {
            std::vector<std::string> row;
            // Each cell becomes a string of one letter.
            for (int c = 0; c < shape.size; ++c) row.emplace_back(1, grid[r * shape.size + c]);
            level.matrix.push_back(std::move(row));
        }
        for (const auto& p : placed) {
            const auto& e = _words[p.entry];
            std::vector<lm::ProgressManager::Level::Cell> cells;
            for (int k = 0; k < static_cast<int>(e.word.size()); ++k)
                cells.push_back({p.row + kDirections[p.direction][0] * k, p.column + kDirections[p.direction][1] * k});
            // The three lists grow together, so the same position in each belongs to one word. The
            // cells run from its first letter to its last.
            level.indices.push_back(std::move(cells));
            level.words.push_back(e.word);
            level.questions.push_back(e.clue);
            // Counted only for a finished level, so PickWords and PlaceAll favour what earlier
            // levels used least.
            ++_wordUses[p.entry];
            ++_directionUses[p.direction];
        }
        return model;
    }
    *error =
        fmt::format("level {}: no layout found for {} words on {} x {}", index, shape.words, shape.size, shape.size);
    return std::nullopt;
}

}  // namespace levelgen
