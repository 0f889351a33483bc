#pragma once
// Draws the tutorial's hint stroke through the play engine: the expected
// word in the next colour of four (0, 1, 2, 3, then 0 again), looped, with
// the hand. Main thread only.

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Weak.h"

namespace engine {
class RectTransform;
}
namespace Quillon {
class Game;
}

namespace Client {

class UiTutorialHintDrawer : public engine::Component {
public:
    static constexpr int kColorCount = 4;

    void SetParts(engine::RectTransform* drawingLineParent) { _drawingLineParent = drawingLineParent; }
    void Initialise(Quillon::Game* game, std::vector<std::string> words);
    // The engine's tutorial stroke over the first unfound word (the step's
    // word), as many letters long as word; then the next colour.
    void Draw(const std::string& word);
    void KillAny();

    int indexColor = 0;

private:
    engine::Weak<Quillon::Game> _game;
    std::vector<std::string> _words;
    engine::RectTransform* _drawingLineParent = nullptr;
};

}  // namespace Client
