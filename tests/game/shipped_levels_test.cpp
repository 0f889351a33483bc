// The levels shipped in assets/StreamingAssets/levels/s and the lists of
// shipped files that go with them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "engine/io/AppFolders.h"
#include "engine/json/Json.h"
#include "game/level/EmbeddedPath.h"
#include "game/level/LevelCheck.h"
#include "support/TestEnv.h"

namespace {

namespace fs = std::filesystem;
using lm::ProgressManager::LevelModel;

// Loads the level folder through the level check into one vector, then tests that vector from
// several sides: sizes, words and clues, directions, blocked words, filler letters and the lists
// of shipped files. SetUp fills levels so that a level's position equals the number in its file
// name, and the tests rely on that when they name a level or build its path. A fatal failure in
// SetUp keeps the test body from running, so no test sees a half-filled vector. Lines reads the
// word lists in tools/levelgen.
const std::string kGroupDir = "levels/s";

// Drops blank lines as well as # lines. An empty entry would match at the start of any string in
// the blocked word test.
std::vector<std::string> Lines(const std::string& path) {
    std::istringstream in(lmtest::ReadFile(path));
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') out.push_back(line);
    return out;
}

class ShippedLevels : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path folder = fs::path(engine::AppFolders::StreamingAssetsPath()) / kGroupDir;
        // Keyed by number, because the directory gives its entries in no fixed order and sorting
        // by name would put l_10.dat before l_2.dat.
        std::map<int, std::string> names;
        const std::regex pattern("l_([0-9]+)\\.dat");
        for (const auto& entry : fs::directory_iterator(folder)) {
            std::smatch m;
            const std::string name = entry.path().filename().string();
            // The whole name must match, so a stray l_3.dat.bak fails here too. The match keeps
            // iterators into name, which therefore has to be a named string still alive when m[1]
            // is read.
            ASSERT_TRUE(std::regex_match(name, m, pattern)) << "unexpected file " << name;
            names[std::stoi(m[1])] = name;
        }
        for (const auto& [n, name] : names) {
            // levels.size() is the count loaded so far, hence the next number due: with files 0, 1
            // and 3, the third pass has n = 3 against a size of 2 and stops.
            ASSERT_EQ(n, static_cast<int>(levels.size())) << "levels are numbered from 0 without gaps";
            auto model = lm::LevelCheck::FromText(lmtest::ReadFile((folder / name).string()), name);
            ASSERT_TRUE(model) << name << ": "
                               << "fails the level check (see the log line)";
            levels.push_back(std::move(*model));
        }
    }
    std::vector<LevelModel> levels;
};

TEST_F(ShippedLevels, SixtyLevelsGrowFromSixBySixToTenByTen) {
    // Fatal, since front() and back() need a level to exist. More than sixty are allowed, but the
    // last one must still be 10 by 10 with ten words.
    ASSERT_GE(levels.size(), 60u);
    const auto& first = levels.front().level;
    const auto& last = levels.back().level;
    EXPECT_EQ(first.SizeX(), 6);
    EXPECT_EQ(first.SizeY(), 6);
    EXPECT_EQ(first.words.size(), 4u);
    EXPECT_EQ(last.SizeX(), 10);
    EXPECT_EQ(last.SizeY(), 10);
    EXPECT_EQ(last.words.size(), 10u);
    std::set<std::int64_t> keys;
    for (std::size_t n = 0; n < levels.size(); ++n) {
        const auto& level = levels[n].level;
        EXPECT_EQ(level.SizeX(), level.SizeY()) << n;
        EXPECT_FALSE(levels[n].IsLooped) << n;
        // insert reports false in second when the key is already in the set.
        EXPECT_TRUE(keys.insert(levels[n].Key).second) << "key of level " << n << " repeats";
        // Level 0 has nothing before it. Equal neighbours pass; only a level smaller or with fewer
        // words than the one before it fails.
        if (n > 0) {
            EXPECT_GE(level.SizeX(), levels[n - 1].level.SizeX()) << n;
            EXPECT_GE(level.words.size(), levels[n - 1].level.words.size()) << n;
        }
    }
}

TEST_F(ShippedLevels, WordsAndCluesComeFromTheSourceList) {
    std::map<std::string, std::string> clues;
    for (const auto& line : Lines(lmtest::SourceDir() + "/tools/levelgen/words.txt")) {
        // A line is the word, a bar with a space on each side, then the clue. For "CAT | A pet"
        // the bar is found at 3, so the word is the first three characters and the clue starts at
        // 6.
        const auto bar = line.find(" | ");
        ASSERT_NE(bar, std::string::npos) << line;
        clues[line.substr(0, bar)] = line.substr(bar + 3);
    }
    for (std::size_t n = 0; n < levels.size(); ++n) {
        const auto& level = levels[n].level;
        std::set<std::string> seen;
        for (std::size_t i = 0; i < level.words.size(); ++i) {
            EXPECT_TRUE(seen.insert(level.words[i]).second) << "level " << n << " lists " << level.words[i] << " twice";
            // Fatal, because clues[...] below would quietly add an empty clue for a word that is
            // not in the list.
            ASSERT_TRUE(clues.count(level.words[i])) << level.words[i];
            EXPECT_EQ(level.questions[i], clues[level.words[i]]) << level.words[i];
        }
    }
}

TEST_F(ShippedLevels, WordsRunInAllEightDirectionsAndCross) {
    // Gathered over all levels, so a single level need not use all eight directions.
    std::set<std::pair<int, int>> directions;
    for (std::size_t n = 0; n < levels.size(); ++n) {
        const auto& level = levels[n].level;
        std::map<int, int> wordsOnCell;
        for (const auto& cells : level.indices) {
            // The step from a word's first cell to its second, row first: {2,3} then {3,2} gives
            // {1,-1}, down and to the left. This needs words of two letters or more.
            directions.insert({cells[1][0] - cells[0][0], cells[1][1] - cells[0][1]});
            for (const auto& c : cells) ++wordsOnCell[level.CellIndex(c[0], c[1])];
        }
        // A cell counted more than once belongs to two words.
        const bool crossing = std::any_of(wordsOnCell.begin(), wordsOnCell.end(), [](auto& e) { return e.second > 1; });
        EXPECT_TRUE(crossing) << "no two words cross in level " << n;
    }
    EXPECT_EQ(directions.size(), 8u);
}

TEST_F(ShippedLevels, NoBlockedWordInAnyDirection) {
    const auto blocked = Lines(lmtest::SourceDir() + "/tools/levelgen/blocklist.txt");
    // With an empty list the loops below would compare nothing and pass.
    ASSERT_FALSE(blocked.empty());
    for (std::size_t n = 0; n < levels.size(); ++n) {
        const auto& m = levels[n].level.matrix;
        const int rows = static_cast<int>(m.size());
        const int cols = static_cast<int>(m[0].size());
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                for (int dr = -1; dr <= 1; ++dr) {
                    for (int dc = -1; dc <= 1; ++dc) {
                        // A zero step would never leave the grid, and the loop below would not
                        // end.
                        if (dr == 0 && dc == 0) continue;
                        std::string line;
                        // Collects the letters from this cell to the edge. On a 6 by 6 grid, row
                        // 0, column 4, going down and left reads (0,4), (1,3), (2,2), (3,1),
                        // (4,0).
                        for (int k = 0; r + k * dr >= 0 && r + k * dr < rows && c + k * dc >= 0 && c + k * dc < cols;
                             ++k)
                            line += m[r + k * dr][c + k * dc];
                        // rfind from 0 only tests the start of the line. That is enough, as each
                        // cell takes its turn as the start.
                        for (const auto& word : blocked)
                            EXPECT_NE(line.rfind(word, 0), 0u) << word << " in level " << n << " at " << r << "," << c;
                    }
                }
            }
        }
    }
}

// Filler drawn by English letter frequency: E often, J, Q, X and Z seldom.
TEST_F(ShippedLevels, FillerLettersFollowEnglishLetterFrequency) {
    std::map<char, int> count;
    int filler = 0;
    for (const auto& model : levels) {
        const auto& level = model.level;
        // Cells that belong to words are left out, so only the filler is counted.
        std::set<std::pair<int, int>> wordCells;
        for (const auto& cells : level.indices)
            for (const auto& c : cells) wordCells.insert({c[0], c[1]});
        for (int r = 0; r < level.SizeY(); ++r) {
            for (int c = 0; c < level.SizeX(); ++c) {
                if (wordCells.count({r, c})) continue;
                ++count[level.matrix[r][c][0]];
                ++filler;
            }
        }
    }
    // The shares below are only judged on more than a thousand letters.
    ASSERT_GT(filler, 1000);
    const int rare = count['J'] + count['Q'] + count['X'] + count['Z'];
    EXPECT_GE(count['E'], 5 * rare) << "E " << count['E'] << ", J Q X Z " << rare;
    const int common = count['E'] + count['T'] + count['A'] + count['O'] + count['I'] + count['N'];
    // A share of 35 percent in whole numbers: 1200 filler letters need at least 420 common ones,
    // as 42000 is 35 * 1200.
    EXPECT_GE(common * 100, 35 * filler) << "E T A O I N: " << common << " of " << filler;
}

TEST_F(ShippedLevels, ListsOfShippedFilesNameEveryLevel) {
    auto embedded = lm::EmbeddedPath::Load();
    ASSERT_TRUE(embedded);
    // Fatal, so that Paths()[n] stays in range below. The paths must also come in level order.
    ASSERT_EQ(embedded->Paths().size(), levels.size());
    const std::string root = engine::AppFolders::StreamingAssetsPath();
    for (std::size_t n = 0; n < levels.size(); ++n) {
        const std::string rel = kGroupDir + "/l_" + std::to_string(n) + ".dat";
        EXPECT_EQ(embedded->Paths()[n], rel);
        EXPECT_TRUE(embedded->IsFileExist(root + "/" + rel)) << rel;
    }
    // One number past the last level must be unknown, which shows that the lookup can also say no.
    EXPECT_FALSE(embedded->IsFileExist(root + "/" + kGroupDir + "/l_" + std::to_string(levels.size()) + ".dat"));

    auto config = engine::ParseJson(lmtest::ReadFile(engine::AppFolders::ResourcesPath() + "/StreamingConfig.json"));
    ASSERT_TRUE(config);
    const auto it = config->find("_embeddedPathDictionary");
    ASSERT_TRUE(it != config->end() && it->is_object());
    std::set<std::string> files;
    // Walks the whole streaming folder, not just the levels. generic_string gives forward slashes
    // on each platform, as the keys have them.
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), root).generic_string());
    std::set<std::string> listed;
    for (const auto& [key, value] : it->items()) {
        listed.insert(key);
        EXPECT_TRUE(value.is_number_unsigned() && value.get<unsigned>() <= 255) << key;
    }
    // Comparing whole sets catches both a file missing from the list and a listed file that is not
    // on disk.
    EXPECT_EQ(listed, files);
}

}  // namespace
