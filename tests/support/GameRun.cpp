/*
 * Turns a GameConfig and a script into one run of the game, and reads back what the run leaves in
 * the test's folder. RunGame joins the parts: ConfigOptions writes config.json, StubOpenerPath
 * puts a recording xdg-open in front on PATH, and RunHeadlessScript does the run. LogLines,
 * CountEvents and OpenedLinks read the files afterwards, so they belong after the run. The TempDir
 * is the shared state: a second run on it starts from the data the first one left, which is what
 * MakeWarmFolder is for.
 */
#include "support/GameRun.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "game/GameConstants.h"
#include "tools/RunCommand.h"

namespace lmtest {

using Json = nlohmann::json;

Json GameConfigJson(const GameConfig& config) {
    Json remote = config.remote;
    // A placement list the test puts in config.remote itself wins: interstitials = false fills the
    // key only when it is absent.
    if (!config.interstitials && !remote.contains("ad_inter_placements_off")) {
        using P = Client::GameConstants::AdsPlacement;
        remote["ad_inter_placements_off"] = std::string(P::LevelStart) + "," + P::EndLevelWindowInter + "," +
                                            P::BackToMain + "," + P::SettingsClose;
    }
    Json out = {{"AdsPlatform", {{"platform", "Mockup"}}},
                {"ConsentSdk", {{"inConsentRegion", config.consentRegion}}},
                {"RemoteConfigValues", {{"values", std::move(remote)}}}};
    // A JSON merge patch: objects merge key by key, other values replace, and null removes a key.
    // So {"RemoteConfigValues": {"values": {"tutor_on": 0}}} adds one value and keeps the rest.
    out.merge_patch(config.assets);
    return out;
}

namespace {

// <dir>/bin/xdg-open: appends its argument to <dir>/links.txt.
std::string StubOpenerPath(const TempDir& dir) {
    const std::string bin = dir / "bin";
    // Written once per folder. The script appends, so links.txt gathers the links of several runs
    // on the same folder.
    if (!std::filesystem::exists(bin + "/xdg-open")) {
        std::filesystem::create_directories(bin);
        WriteFile(bin + "/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> " + ShellQuote(dir / "links.txt") + "\n");
        ::chmod((bin + "/xdg-open").c_str(), 0755);
    }
    const char* path = std::getenv("PATH");
    // A shell assignment for one command, hence the space at the end. The old PATH stays behind
    // the stub's folder, so other programs are still found.
    return "PATH=" + ShellQuote(bin + ":" + (path ? path : "/usr/bin:/bin")) + " ";
}

}  // namespace

std::string ConfigOptions(const TempDir& dir, const GameConfig& config) {
    WriteFile(dir / "config.json", GameConfigJson(config).dump());
    return "--seed " + std::to_string(config.seed) + " --config " + ShellQuote(dir / "config.json");
}

ScriptResult RunGame(const TempDir& dir, const std::string& script, const GameConfig& config) {
    return RunHeadlessScript(dir, script, ConfigOptions(dir, config), StubOpenerPath(dir));
}

std::vector<Json> LogLines(const TempDir& dir, const std::string& name) {
    std::vector<Json> out;
    std::istringstream lines(ReadFile(dir / ("d/logs/" + name)));
    for (std::string line; std::getline(lines, line);) {
        // With exceptions off, a line that does not parse becomes a discarded value, which is no
        // object, so a half-written line is skipped instead of ending the test.
        Json record = Json::parse(line, nullptr, false);
        if (record.is_object()) out.push_back(std::move(record));
    }
    return out;
}

int CountEvents(const TempDir& dir, const std::string& name) {
    int n = 0;
    for (const Json& record : LogLines(dir, "firebase.jsonl"))
        if (record.value("op", "") == "event" && record.value("name", "") == name) ++n;
    return n;
}

std::vector<std::string> OpenedLinks(const TempDir& dir) {
    std::vector<std::string> links;
    std::istringstream lines(ReadFile(dir / "links.txt"));
    for (std::string line; std::getline(lines, line);) links.push_back(line);
    return links;
}

std::string BootedScript() {
    return "wait-until //MainSceneLifetimeScope active 900\n"
           "wait-until //InitializeInstaller inactive 60\n";
}

void MakeWarmFolder(const TempDir& dir, const GameConfig& config) {
    std::string script = BootedScript() +
                         "wait-until //UITutorialScreen/Skip clickable 300\n"
                         "tap //UITutorialScreen/Skip\n"
                         "wait-until //EndLevelWindowTutor active 300\n";
    // The same flag sets inConsentRegion in the configuration, so the script waits for the form
    // only in a run that is told it is in the region.
    if (config.consentRegion)
        script += "wait-until ConsentForm/Panel/AcceptAll clickable 120\n"
                  "tap ConsentForm/Panel/AcceptAll\n"
                  "wait-until ConsentForm inactive 60\n";
    script += "wait-until //EndLevelWindowTutor/ContinueGroup/Continue clickable 300\n"
              "tap //EndLevelWindowTutor/ContinueGroup/Continue\n"
              "wait-until //UIGameScreen/Board/Cells/Cell_5_5 active 600\n"
              "quit\n";
    const ScriptResult r = RunGame(dir, script, config);
    // ASSERT_EQ leaves only this function; a caller that must not go on after a failed run has to
    // check HasFatalFailure().
    ASSERT_EQ(r.code, 0) << "the run that makes the warm folder failed:\n" << r.err;
}

std::string LevelScript(const std::string& args) {
    // Only the program's path is quoted. The arguments go in as they are, so a caller quotes a
    // path with spaces itself.
    const CommandResult r = RunCommand(ShellQuote(LM_LEVELSCRIPT) + " " + args);
    EXPECT_EQ(r.exitCode, 0) << "levelscript " << args;
    return r.exitCode == 0 ? r.out : std::string();
}

std::string ShotPath(const std::string& name) {
    std::filesystem::create_directories(LM_E2E_SHOTS_DIR);
    return std::string(LM_E2E_SHOTS_DIR) + "/" + name + ".png";
}

void ExpectPixels(const std::vector<Pixel>& pixels) {
    constexpr int kNear = 12;
    constexpr int kFar = 40;
    for (const Pixel& p : pixels) {
        const Rgb got = PngPixel(ShotPath(p.shot), p.x, p.y);
        ASSERT_NE(got[0], -1) << p.shot << " cannot be read";
        int distance = 0;
        // The largest difference of the three channels. For kCream (246, 239, 227) and a pixel
        // (240, 239, 215) these are 6, 0 and 12, so 12, which still passes as near. A distance of
        // 13 to 40 fails both as near and as far.
        for (int c = 0; c < 3; ++c) distance = std::max(distance, std::abs(got[c] - p.colour[c]));
        if (p.near)
            EXPECT_LE(distance, kNear) << p.shot << " " << p.what << " at " << p.x << "," << p.y << ": " << got[0]
                                       << " " << got[1] << " " << got[2];
        else
            EXPECT_GT(distance, kFar) << p.shot << " " << p.what << " at " << p.x << "," << p.y;
    }
}

}  // namespace lmtest
