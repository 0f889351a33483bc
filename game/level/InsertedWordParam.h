#pragma once
// Game.InsertedWordParam: one found word inside the in-level snapshot.
// The play engine class Game names it as Game::InsertedWordParam through a
// member alias; it lives at namespace level here so that the snapshot record
// does not depend on the engine.

#include <cstdint>
#include <string>

#include "engine/serial/Binary.h"

namespace lm {

struct InsertedWordParam {
    // The word, upper case, as listed in the level.
    std::string Word;
    // Stroke look: 0 to 7 the player's brushes, 8 the hint-booster look.
    std::int32_t BrushIndex = 0;
    // Colour within that look, 0 to 11.
    std::int32_t ColorIndex = 0;

    // Smallest encoded size (an empty word): for list counts.
    static constexpr std::size_t kMinBytes = 4 + 4 + 4;

    void Write(engine::BinaryWriter& w) const {
        w.String(Word);
        w.I32(BrushIndex);
        w.I32(ColorIndex);
    }
    bool Read(engine::BinaryReader& r) { return r.String(Word) && r.I32(BrushIndex) && r.I32(ColorIndex); }

    bool operator==(const InsertedWordParam&) const = default;
};

}  // namespace lm
