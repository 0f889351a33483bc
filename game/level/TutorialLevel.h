#pragma once
// The built-in level of the first-run tutorial: a 6 x 6 grid with four words
// (HAVE, NICE, DAY, FRIEND), key 1696319468172, not looped. Its text carries
// "SizeX", "SizeY" and a "bonePos" pair that the level record ignores.

#include <string_view>

#include "game/level/LevelModel.h"

namespace lm {

class TutorialLevel {
public:
    static constexpr std::int64_t kKey = 1696319468172;
    // The level's JSON text, as the tutorial screen hands it to the level loader.
    static std::string_view Text();
    // The parsed and checked level (it always passes the level check).
    static ProgressManager::LevelModel Model();
};

}  // namespace lm
