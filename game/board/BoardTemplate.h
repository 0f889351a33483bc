#pragma once
// The board's lines shared by the screens that play a level: "Board" (the
// grid that first places the cells, the stroke holders, the cell holder and
// the hand holder over it) and "WordsPanel/Questions" with the words panel.
// Returns the play engine's references to them.

#include "game/play/Game.h"

namespace lm {
class UiTemplate;
}

namespace Quillon {

class BoardTemplate {
public:
    BoardTemplate() = delete;
    static Game::References Build(lm::UiTemplate& t);
};

}  // namespace Quillon
