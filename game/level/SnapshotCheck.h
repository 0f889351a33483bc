#pragma once
// The check a saved in-level snapshot passes before it is used. One that
// fails counts as no snapshot, with a log line naming the source and why.
//   - SizeX and SizeY positive;
//   - every found word's brush index 0 to 8 and colour index 0 to 11;
//   - at restore, every found word one of the level's words.
// Whether a sound snapshot belongs to the level being opened (its number and
// sizes) is the play engine's decision, not a fault of the snapshot.

#include <optional>
#include <string_view>

#include "game/level/CheckResult.h"
#include "game/level/Level.h"
#include "game/level/LevelProgress.h"

namespace lm {

class SnapshotCheck {
public:
    static constexpr int kMaxBrushIndex = 8;
    static constexpr int kMaxColorIndex = 11;

    // What can be checked without the level.
    static CheckResult CheckShape(const ProgressManager::LevelProgress& progress);
    // The whole check against the level being restored.
    static CheckResult Check(const ProgressManager::LevelProgress& progress, const ProgressManager::Level& level);

    // The progress file's bytes as a snapshot of sound shape; nullopt with a
    // log line for bytes that are truncated, foreign or out of range.
    static std::optional<ProgressManager::LevelProgress> Read(std::string_view bytes, std::string_view source);
    // The snapshot when it passes the whole check for the level; nullopt with a log line otherwise.
    static std::optional<ProgressManager::LevelProgress> Accept(const ProgressManager::LevelProgress& progress,
                                                                const ProgressManager::Level& level,
                                                                std::string_view source);
};

}  // namespace lm
