// levelscript: prints the script-driver lines that play a level.
//
//   levelscript (FILE | --tutorial) [--board PATH] [--words N] [--pause S]
//
// FILE is a level file (level JSON, as l_<N>.dat); --tutorial takes the
// built-in tutorial level. Per word, in the level's order:
//   drag BOARD/Cells/Cell_<row>_<column> BOARD/Cells/Cell_<row>_<column>
//   wait-until BOARD/Lines/Stroke_<WORD> active 60
// from the word's first cell to its last; with --pause, "seconds S" between
// two words. BOARD is --board (default //UIGameScreen/Board, with --tutorial
// //UITutorialScreen/Board); --words N stops after N words. A bad argument or
// a file that is not a playable level prints a message and exits with 2.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "game/level/LevelCheck.h"
#include "game/level/TutorialLevel.h"
#include "tools/common/ToolArgs.h"

namespace {

const lm::tools::ToolArgs kTool("levelscript",
                                "levelscript (FILE | --tutorial) [--board PATH] [--words N] [--pause S]");

// Frames a stroke may take to appear after the release.
constexpr int kStrokeFrames = 60;

bool ParseCount(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto [at, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && at == end && out >= 1;
}

// Seconds as the script driver's "seconds" takes them: a plain decimal, above 0, at most an hour.
bool ParseSeconds(const std::string& text, double& out) {
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos) return false;
    const char* end = text.data() + text.size();
    auto [at, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && at == end && std::isfinite(out) && out > 0.0 && out <= 3600.0;
}

// A script path is one word: no blanks, no quotes, not empty.
bool IsBoardPath(const std::string& path) {
    return !path.empty() && path.find_first_of(" \t\r\n\"") == std::string::npos && path.back() != '/';
}

std::string CellPath(const std::string& board, const lm::ProgressManager::Level::Cell& cell) {
    return board + "/Cells/Cell_" + std::to_string(cell[0]) + "_" + std::to_string(cell[1]);
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<std::string> file;
    bool tutorial = false;
    std::optional<std::string> board;
    std::optional<int> words;
    std::string pause;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--tutorial") {
            tutorial = true;
            continue;
        }
        if (arg.rfind("--", 0) != 0) {
            if (file) return kTool.Usage("more than one level file");
            file = arg;
            continue;
        }
        if (arg != "--board" && arg != "--words" && arg != "--pause") return kTool.Usage("unknown option " + arg);
        if (i + 1 >= argc) return kTool.Usage("missing value for " + arg);
        const std::string value = argv[++i];
        if (arg == "--board") {
            if (!IsBoardPath(value)) return kTool.Usage("bad --board " + value + " (one path, no blanks, no trailing /)");
            board = value;
        } else if (arg == "--words") {
            int n = 0;
            if (!ParseCount(value, n)) return kTool.Usage("bad --words " + value + " (a whole number from 1)");
            words = n;
        } else {
            double seconds = 0;
            if (!ParseSeconds(value, seconds)) return kTool.Usage("bad --pause " + value + " (seconds above 0, at most 3600)");
            pause = value;
        }
    }
    if (tutorial == file.has_value()) return kTool.Usage("give exactly one of a level file or --tutorial");

    std::optional<lm::ProgressManager::LevelModel> model;
    if (tutorial) {
        model = lm::TutorialLevel::Model();
    } else {
        std::string text;
        if (!lm::tools::ReadText(*file, text)) return kTool.Usage("cannot read " + *file);
        model = lm::LevelCheck::FromText(text, *file);
        if (!model) return kTool.Usage(*file + " is not a playable level");
    }

    const std::string path = board ? *board : tutorial ? "//UITutorialScreen/Board" : "//UIGameScreen/Board";
    const auto& level = model->level;
    const std::size_t count = words ? std::min<std::size_t>(*words, level.words.size()) : level.words.size();
    for (std::size_t w = 0; w < count; ++w) {
        if (w > 0 && !pause.empty()) std::cout << "seconds " << pause << "\n";
        const auto& cells = level.indices[w];
        std::cout << "drag " << CellPath(path, cells.front()) << " " << CellPath(path, cells.back()) << "\n"
                  << "wait-until " << path << "/Lines/Stroke_" << level.words[w] << " active " << kStrokeFrames
                  << "\n";
    }
    return std::cout ? 0 : 1;
}
