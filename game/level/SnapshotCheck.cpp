/*
 * Judges saved snapshots in two stages. Read turns bytes into a snapshot and checks what can be
 * known without a level: a positive board size and look indices in range. Accept is for when the
 * level is known and also requires each found word to be in its list. Both log the source with the
 * reason and return nullopt on failure.
 */
#include "game/level/SnapshotCheck.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace lm {

using ProgressManager::Level;
using ProgressManager::LevelProgress;

CheckResult SnapshotCheck::CheckShape(const LevelProgress& progress) {
    if (progress.SizeX <= 0 || progress.SizeY <= 0)
        return CheckResult::Fail(fmt::format("board size {} x {} is not positive", progress.SizeX, progress.SizeY));
    for (const auto& word : progress.InsertedWords) {
        // Both limits are inclusive, so an index equal to the maximum still passes.
        if (word.BrushIndex < 0 || word.BrushIndex > kMaxBrushIndex)
            return CheckResult::Fail(fmt::format("found word \"{}\" has brush index {}", word.Word, word.BrushIndex));
        if (word.ColorIndex < 0 || word.ColorIndex > kMaxColorIndex)
            return CheckResult::Fail(fmt::format("found word \"{}\" has colour index {}", word.Word, word.ColorIndex));
    }
    return CheckResult::Pass();
}

CheckResult SnapshotCheck::Check(const LevelProgress& progress, const Level& level) {
    // Shape comes first, so a snapshot with both kinds of problem is reported for its shape.
    if (auto shape = CheckShape(progress); !shape) return shape;
    for (const auto& word : progress.InsertedWords) {
        // The comparison is exact, including case. The same word found twice passes, since each
        // entry is looked up on its own.
        if (std::find(level.words.begin(), level.words.end(), word.Word) == level.words.end())
            return CheckResult::Fail(fmt::format("found word \"{}\" is not a word of the level", word.Word));
    }
    return CheckResult::Pass();
}

std::optional<LevelProgress> SnapshotCheck::Read(std::string_view bytes, std::string_view source) {
    auto progress = LevelProgress::FromBytes(bytes);
    if (!progress) {
        engine::Log::Warning("[SnapshotCheck] {}: not a whole snapshot ({} bytes)", source, bytes.size());
        return std::nullopt;
    }
    if (auto shape = CheckShape(*progress); !shape) {
        engine::Log::Warning("[SnapshotCheck] {}: {}", source, shape.reason);
        return std::nullopt;
    }
    return progress;
}

std::optional<LevelProgress> SnapshotCheck::Accept(const LevelProgress& progress, const Level& level,
                                                   std::string_view source) {
    // Repeats the shape test through Check, so a snapshot that did not come from Read is covered
    // as well.
    if (auto result = Check(progress, level); !result) {
        engine::Log::Warning("[SnapshotCheck] {}: {}", source, result.reason);
        return std::nullopt;
    }
    return progress;
}

}  // namespace lm
