#pragma once
// The player's stroke brush and the colour the next found word gets.
//
// Each found word drawn with the player's brush takes CurrentBrushColorIndex
// and moves it on, so successive words cycle through the brush's 12 colours;
// words of the hint booster use brush 8 and leave it. The brush window sets
// CurrentBrush and resets the colour to 0.
//
// Stored: "cbk" (a Brushes value) and "cbcik" (0 to 11), default 0; a stored
// value outside its range reads as 0. Every setter flushes the store.

#include <cstdint>

#include "game/economy/Brushes.h"

namespace Client {

class BrushesManager {
public:
    BrushesManager() = delete;

    // Colours per brush.
    static constexpr std::int32_t MaxCountColorIndex = 12;
    // The stroke look of the hint booster; never the player's choice.
    static constexpr std::int32_t HintBoosterBrushIndex = 8;
    static constexpr std::int32_t BrushCount = 8;

    static Brushes CurrentBrush();
    static void SetCurrentBrush(Brushes brush);
    static std::int32_t CurrentBrushColorIndex();
    static void SetCurrentBrushColorIndex(std::int32_t index);

    // The next colour, back to 0 after 11.
    static void IncreaseBrushColorIndex();
};

}  // namespace Client
