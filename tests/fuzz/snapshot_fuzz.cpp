// The in-level progress file as the game reads it back at start-up, then
// checked against the level being opened (the tutorial level and a shipped one).
//   - a snapshot that is read has a positive board size and every found
//     word's brush and colour inside their tables, and writing it again gives
//     the very bytes it was read from;
//   - a snapshot that passes the check for a level restores without an index
//     out of range: each found word is one of that level's words.

#include <algorithm>
#include <fstream>
#include <iterator>

#include "game/AppData.h"
#include "game/level/LevelCheck.h"
#include "game/level/SnapshotCheck.h"
#include "game/level/TutorialLevel.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using lm::SnapshotCheck;
using lm::ProgressManager::Level;
using lm::ProgressManager::LevelProgress;

const std::vector<Level>& Levels() {
    static const std::vector<Level> levels = [] {
        std::vector<Level> out{lm::TutorialLevel::Model().level};
        std::ifstream in(lmfuzz::SourceDir() + "/assets/StreamingAssets/levels/s/l_0.dat", std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto shipped = lm::LevelCheck::FromText(text, "shipped level 0");
        if (!shipped) lmfuzz::Fail(__FILE__, __LINE__, "the shipped level 0 cannot be read");
        out.push_back(shipped->level);
        return out;
    }();
    return levels;
}

void CheckRestore(const LevelProgress& progress, const Level& level) {
    for (const auto& found : progress.InsertedWords) {
        const auto it = std::find(level.words.begin(), level.words.end(), found.Word);
        FUZZ_CHECK(it != level.words.end(), "an accepted snapshot names a word the level does not have");
        const auto index = static_cast<std::size_t>(it - level.words.begin());
        FUZZ_CHECK(index < level.indices.size() && index < level.questions.size(),
                   "a found word has no cells or question");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lmfuzz::Setup();
    const std::string bytes(lmfuzz::AsText(data, size));
    const auto progress = Client::AppData::ReadProgress(bytes);
    if (!progress) return 0;

    FUZZ_CHECK(progress->SizeX > 0 && progress->SizeY > 0, "a read snapshot has a board size that is not positive");
    for (const auto& found : progress->InsertedWords) {
        FUZZ_CHECK(found.BrushIndex >= 0 && found.BrushIndex <= SnapshotCheck::kMaxBrushIndex,
                   "a found word's brush is outside the brushes");
        FUZZ_CHECK(found.ColorIndex >= 0 && found.ColorIndex <= SnapshotCheck::kMaxColorIndex,
                   "a found word's colour is outside the colours");
    }
    FUZZ_CHECK(Client::AppData::ProgressBytes(*progress) == bytes, "a read snapshot is not written back as it was read");

    for (const auto& level : Levels()) {
        const auto accepted = SnapshotCheck::Accept(*progress, level, "fuzz snapshot");
        if (accepted) CheckRestore(*accepted, level);
    }
    return 0;
}
