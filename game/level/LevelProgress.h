#pragma once
// ProgressManager::LevelProgress: the snapshot of a level in play, saved to
// the progress file through the binary record format, members in this order:
//   Number, SizeX, SizeY, Time, InterShowedCount (i32 each),
//   InsertedWords (count + Word, BrushIndex, ColorIndex each),
//   HintOpenedFirstLetters (count + strings), CurrentAngle, BoneKey (i32),
//   BoneOpened (bool), HintUsed, RotatedUsed (i32).
// Whether a read snapshot fits a level is SnapshotCheck's answer.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/serial/Binary.h"
#include "game/level/InsertedWordParam.h"

namespace lm::ProgressManager {

struct LevelProgress {
    static constexpr std::uint32_t kTypeTag = 0x4C505247;  // "LPRG"
    static constexpr std::uint16_t kVersion = 1;

    // Completed levels when the level was started.
    std::int32_t Number = 0;
    std::int32_t SizeX = 0;
    std::int32_t SizeY = 0;
    // Seconds spent in the level so far.
    std::int32_t Time = 0;
    std::int32_t InterShowedCount = 0;
    // Found words in the order found.
    std::vector<InsertedWordParam> InsertedWords;
    // Words whose first letter a hint opened.
    std::vector<std::string> HintOpenedFirstLetters;
    // Board rotation in degrees: 0, -180, -360, ... (not reduced modulo 360).
    std::int32_t CurrentAngle = 0;
    // Cell index of the bone on the board, -1 when there is none.
    std::int32_t BoneKey = 0;
    bool BoneOpened = false;
    std::int32_t HintUsed = 0;
    std::int32_t RotatedUsed = 0;

    void Write(engine::BinaryWriter& w) const;
    bool Read(engine::BinaryReader& r);

    // The file's bytes, and back; nullopt for bytes that are not a whole snapshot.
    std::string ToBytes() const { return engine::Serialize(*this); }
    static std::optional<LevelProgress> FromBytes(std::string_view bytes) {
        return engine::TryDeserialize<LevelProgress>(bytes);
    }

    bool operator==(const LevelProgress&) const = default;
};

}  // namespace lm::ProgressManager
