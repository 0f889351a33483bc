#pragma once

namespace lm {

// The game's mode, kept by the analytics hub.
enum class GameMode { None = 0, Classic = 1, Battle = 2, Quiz = 3, Journey = 4, Daily = 5 };

}  // namespace lm
