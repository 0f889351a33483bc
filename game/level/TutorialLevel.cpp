/*
 * Keeps one level in the program as JSON text and hands it out either raw or parsed through
 * LevelCheck, throwing when the check refuses it.
 */
#include "game/level/TutorialLevel.h"

#include <stdexcept>

#include "game/level/LevelCheck.h"

namespace lm {

namespace {
// Each index pair is row then column, and entry i of indices spells word i: DAY, the third word,
// runs diagonally from D at [2,3] through A at [3,2] to Y at [4,1].
constexpr std::string_view kText =
    R"({"key":1696319468172,"level":{)"
    R"("matrix":[["H","A","V","E","L","N"],["L","K","X","D","R","I"],["E","M","A","D","K","C"],)"
    R"(["F","K","A","Y","I","E"],["E","Y","N","B","X","D"],["F","R","I","E","N","D"]],)"
    R"("indices":[[[0,0],[0,1],[0,2],[0,3]],[[0,5],[1,5],[2,5],[3,5]],[[2,3],[3,2],[4,1]],)"
    R"([[5,0],[5,1],[5,2],[5,3],[5,4],[5,5]]],)"
    R"("words":["HAVE","NICE","DAY","FRIEND"],)"
    R"("questions":["Manage to succeed","Discover","Lots of laughs","A part of a phrase"],)"
    R"("SizeX":6,"SizeY":6,"bonePos":[-1,-1]}})";
}  // namespace

std::string_view TutorialLevel::Text() { return kText; }

ProgressManager::LevelModel TutorialLevel::Model() {
    auto model = LevelCheck::FromText(kText, "tutorial level");
    // The text is part of the program: a failure here is a build fault.
    if (!model) throw std::logic_error("the built-in tutorial level does not pass the level check");
    return *model;
}

}  // namespace lm
