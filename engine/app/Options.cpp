/*
 * Turns the command-line arguments into an Options value or a single error message. ParseOptions
 * walks the arguments once, stops at the first bad one, and checks rules between options after the
 * walk. The list must not include the program name, which would be rejected as an unknown
 * argument. When an option that takes a value is repeated, the last one wins.
 */
#include "engine/app/Options.h"

#include <charconv>

namespace engine {
namespace {
// The whole text must be the number: "12" passes, while "12px", " 12", "+12" and a value too large
// for T fail. An unsigned T also refuses "-1".
template <typename T>
bool ParseNumber(const std::string& text, T& out) {
    if (text.empty()) return false;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size();
}
}  // namespace

// The defaults in this text are written by hand; 540x960 has to be kept equal to the width and
// height in Options.
std::string UsageText() {
    return "usage: lettermaze [options] [lettermaze://...]\n"
           "  --headless          run with no window and no audio device\n"
           "  --frames N          headless: run N frames, then exit\n"
           "  --script FILE       headless: run the actions in FILE at 60 frames a second\n"
           "  --data-dir DIR      where saved data lives (default $XDG_DATA_HOME/lettermaze)\n"
           "  --assets DIR        the shipped content folder (default: assets/ next to the program)\n"
           "  --seed N            seed of the game's random source\n"
           "  --config FILE       JSON object whose members override configuration assets\n"
           "  --size WxH          window size, or the headless drawing size (default 540x960)\n"
           "  --scene NAME        load a registered scene at start (Demo: the drawing demo)\n"
           "  --diagnostics       show the frame-rate readout and the memory overlay\n"
           "  --debug-log LEVEL   debug log lines at LEVEL: debug, warning, error or none (default)\n"
           "  --help              this text\n";
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
    Options o;
    auto fail = [](std::string msg) { return ParseResult{std::nullopt, std::move(msg)}; };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the option's value and moves i past it, so the loop does not
        // read it again as an option. A missing or empty value fails and leaves out unchanged.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size() || args[i + 1].empty()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--frames") {
            // Negative counts are refused because -1 in frames means that the option was not
            // given.
            if (!value(v) || !ParseNumber(v, o.frames) || o.frames < 0) return fail("--frames needs a whole number >= 0");
        } else if (a == "--seed") {
            // Parsed into a plain number first, so o.seed is set just on success and a given seed
            // of 0 differs from no seed.
            std::uint64_t s = 0;
            if (!value(v) || !ParseNumber(v, s)) return fail("--seed needs a whole number >= 0");
            o.seed = s;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return fail("--data-dir needs a folder");
        } else if (a == "--assets") {
            if (!value(o.assetsDir)) return fail("--assets needs a folder");
        } else if (a == "--config") {
            if (!value(o.configFile)) return fail("--config needs a file");
        } else if (a == "--script") {
            if (!value(o.scriptFile)) return fail("--script needs a file");
        } else if (a == "--scene") {
            if (!value(o.scene)) return fail("--scene needs a scene name");
        } else if (a == "--diagnostics") {
            o.diagnostics = true;
        } else if (a == "--debug-log") {
            if (!value(v) || (v != "debug" && v != "warning" && v != "error" && v != "none"))
                return fail("--debug-log needs debug, warning, error or none");
            o.debugLog = v;
        } else if (a == "--size") {
            auto x = std::string::npos;
            // The order of the tests matters: v is filled, then the "x" is found, then both sides
            // are parsed. "540x960" gives 540 and 960; "540x960x2" fails because "960x2" is not a
            // whole number.
            if (!value(v) || (x = v.find('x')) == std::string::npos || !ParseNumber(v.substr(0, x), o.width) ||
                !ParseNumber(v.substr(x + 1), o.height) || o.width < 64 || o.height < 64 || o.width > 8192 ||
                o.height > 8192)
                return fail("--size needs WxH, each 64 to 8192");
        } else if (a.rfind("lettermaze://", 0) == 0) {
            if (!o.deepLink.empty()) return fail("only one lettermaze:// link is allowed");
            o.deepLink = a;
        } else {
            return fail("unknown argument '" + a + "'");
        }
    }
    // Checked after the loop so that the order of arguments is free: "--frames 5 --headless" is
    // accepted.
    if (o.frames >= 0 && !o.headless) return fail("--frames needs --headless");
    if (!o.scriptFile.empty() && !o.headless) return fail("--script needs --headless");
    return ParseResult{o, {}};
}

}  // namespace engine
