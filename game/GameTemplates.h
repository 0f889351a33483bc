#pragma once
// Registers the game's own templates: the board's cell, hand, words panel
// and its entry ("Board/..."), the strokes ("Markers/...", see
// MarkerLineTemplates), the coin counter "UI/CoinsPanel" and the bones
// counter "UI/CounterBonesView". Called once at start, next to
// UiTemplates::Register.

namespace Client {

class GameTemplates {
public:
    GameTemplates() = delete;
    static void Register();
};

}  // namespace Client
