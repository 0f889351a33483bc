/*
 * Passes hint requests to the play engine as a word length and a rotating colour index; the game
 * is held weakly, so calls made after it is gone do nothing.
 */
#include "game/tutorial/UiTutorialHintDrawer.h"

#include <utility>

#include "game/play/Game.h"

namespace Client {

void UiTutorialHintDrawer::Initialise(Quillon::Game* game, std::vector<std::string> words) {
    _game = engine::Weak<Quillon::Game>(game);
    _words = std::move(words);
}

void UiTutorialHintDrawer::Draw(const std::string& word) {
    Quillon::Game* game = _game.Get();
    if (!game) return;
    game->DrawTutorHintNew(static_cast<int>(word.size()), indexColor, true);
    indexColor = (indexColor + 1) % kColorCount;
}

void UiTutorialHintDrawer::KillAny() {
    if (Quillon::Game* game = _game.Get()) game->KillTutorHint();
}

}  // namespace Client
