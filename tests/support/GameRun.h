#pragma once
// Whole-game runs: the built program started headless without --scene, as a
// player starts it, on a test's data folder <dir>/d with a --config written
// from GameConfig, an xdg-open first on PATH that records the links it
// is handed (<dir>/links.txt) so no browser starts, and the readers of what
// the stand-ins wrote under <dir>/d/logs/.

#include <array>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/ProgramRun.h"
#include "support/TestEnv.h"

namespace lmtest {

struct GameConfig {
    // The consent stand-in's region: in it the consent form must be answered.
    bool consentRegion = true;
    // False switches the game's interstitial placements off.
    bool interstitials = true;
    // Remote values ("RemoteConfigValues" "values"), e.g. {"tutor_on": 0}.
    nlohmann::json remote = nlohmann::json::object();
    // Further configuration assets, laid over the rest: {"StoreListing": {...}}.
    nlohmann::json assets = nlohmann::json::object();
    int seed = 1;
};

// The --config object of the configuration; "AdsPlatform" is always the mock-up.
nlohmann::json GameConfigJson(const GameConfig& config);

// Writes the configuration to <dir>/config.json; the options "--seed S --config FILE" for it.
std::string ConfigOptions(const TempDir& dir, const GameConfig& config);

// Runs the game over the script with the configuration (written to <dir>/config.json).
ScriptResult RunGame(const TempDir& dir, const std::string& script, const GameConfig& config = {});

// The JSON objects of a stand-in's log <dir>/d/logs/<name> (e.g. "firebase.jsonl"), in order;
// lines that are not objects are left out.
std::vector<nlohmann::json> LogLines(const TempDir& dir, const std::string& name);
// How many analytics events of that name the Firebase stand-in wrote.
int CountEvents(const TempDir& dir, const std::string& name);
// The links the game asked the system to open, in order.
std::vector<std::string> OpenedLinks(const TempDir& dir);

// Script lines that wait for the boot to hand over to the first screen.
std::string BootedScript();
// Makes <dir>/d a warm data folder: one first run that skips the tutorial,
// answers the consent form with "accept all" (in the consent region),
// continues into level 0 and quits. The test fails when that run does.
void MakeWarmFolder(const TempDir& dir, const GameConfig& config = {});

// Runs the built levelscript with the arguments; its standard output, or a
// test failure and "" when it does not exit with 0.
std::string LevelScript(const std::string& args);

// A screenshot's path in the build folder's e2e-shots/ (created): <name>.png.
std::string ShotPath(const std::string& name);

using Rgb = std::array<int, 3>;
// The screens' cream background and the dimmed surround of a pop-up over it.
constexpr Rgb kCream = {246, 239, 227};
constexpr Rgb kDimmed = {110, 107, 102};

// A pixel of a screenshot in e2e-shots/, near a colour or far from it.
struct Pixel {
    const char* what;
    std::string shot;
    int x, y;
    Rgb colour;
    bool near;  // within 12 of the colour in every channel; else further than 40 in one
};
// Checks each pixel; a failure names the shot, the pixel and what it holds.
void ExpectPixels(const std::vector<Pixel>& pixels);

}  // namespace lmtest
