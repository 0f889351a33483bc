#pragma once
// The program's command line.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct Options {
    bool headless = false;
    std::int64_t frames = -1;  // headless: frames to run; -1 runs until quit
    std::string dataDir;
    std::string assetsDir;
    std::optional<std::uint64_t> seed;
    std::string configFile;
    std::string scriptFile;
    std::string scene;  // a registered scene to load at start (none: an empty screen)
    std::string deepLink;  // a positional "lettermaze://..." argument
    bool diagnostics = false;  // the frame-rate readout and the memory overlay over every screen
    std::string debugLog;      // the debug logger's level: "debug", "warning", "error", "none"; empty: none
    int width = 540;
    int height = 960;
    bool help = false;
};

struct ParseResult {
    std::optional<Options> options;
    std::string error;  // set when options is empty
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace engine
