#pragma once
// Runs the program headless over a script and reads back what it drew.

#include <SDL_image.h>
#include <sys/wait.h>

#include <array>
#include <cstdlib>
#include <string>

#include "support/TestEnv.h"

namespace lmtest {

struct ScriptResult {
    int code = -1;
    std::string err;
};

// Writes the script into dir and runs it with the options (a scene, a seed ...);
// the data folder is dir/d.
inline ScriptResult RunScript(const TempDir& dir, const std::string& script, const std::string& options) {
    WriteFile(dir / "s.txt", script);
    const std::string cmd = std::string(LM_BINARY_DIR) + "/lettermaze --headless --data-dir " + (dir / "d") +
                            " --script " + (dir / "s.txt") + " " + options + " >/dev/null 2>" + (dir / "err.txt");
    const int status = std::system(cmd.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(dir / "err.txt")};
}

// The colour of a pixel of a PNG file: r, g, b (all -1 when it cannot be read).
inline std::array<int, 3> PngPixel(const std::string& path, int x, int y) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) return {-1, -1, -1};
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    if (!argb) return {-1, -1, -1};
    const Uint32 v = static_cast<const Uint32*>(argb->pixels)[y * (argb->pitch / 4) + x];
    SDL_FreeSurface(argb);
    return {static_cast<int>((v >> 16) & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>(v & 0xFF)};
}

}  // namespace lmtest
