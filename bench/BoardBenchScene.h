#pragma once
// A screen shaped like a round of the game, for the drawing benchmarks and
// the screenshot comparison: a top bar (back button, title, coins), a 10 x 10
// board of letter cells (a rounded shape and a letter each), a highlighter
// over part of the first row and a words panel of 12 texts.
//
//   Canvas/TopBar, Canvas/TopBar/Back, Canvas/TopBar/Title, Canvas/TopBar/Coins,
//   Canvas/Board/Cell_<row>_<column> (letter: Cell_<row>_<column>/Letter),
//   Canvas/Board/Highlighter, Canvas/Words/Word_<index>

namespace bench {

class BoardBenchScene {
public:
    static constexpr const char* kName = "BenchBoard";
    static constexpr int kRows = 10;
    static constexpr int kColumns = 10;
    static constexpr int kWords = 12;
    // Registers the scene builder with the SceneManager.
    static void Register();
};

}  // namespace bench
