#pragma once
// The paths asset of the game: file and folder names of the level cache, the
// progress file and the host list, the level hosts' base URLs and API prefix,
// and the level hosts' pass phrase. Loaded from the built-in resources as
// "Configs/ScriptablePaths" (assets/Resources/Configs/ScriptablePaths.json,
// fields overridable with --config); a field that is missing or not of its
// type keeps the default below. The base URLs pass LevelHostList's check.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "data/IScriptablePaths.h"
#include "engine/json/Json.h"

namespace Client::FileManager {

class ScriptablePaths : public lm::IScriptablePaths {
public:
    static constexpr const char* kResourceName = "Configs/ScriptablePaths";
    // The group used when the remote table names none that is usable.
    static constexpr const char* kFallbackServerGroup = "s";

    ScriptablePaths() = default;

    // The shipped asset with its overrides. Throws std::runtime_error when
    // the asset is missing or not a JSON object (a broken build).
    static ScriptablePaths Load();
    static ScriptablePaths FromJson(const engine::Json& j);

    const std::string& ServersFileName() const { return _serversFileName; }
    // The initial host list; its first entry answers the host-list request.
    const std::vector<std::string>& ServerDefaultUrls() const { return _serverDefaultUrls; }
    const std::string& ServerApi() const { return _serverDefaultApi; }
    const std::string& ServersPath() const { return _serversPath; }
    const std::string& LevelsPath() const { return _levelsPath; }
    const std::string& LevelsFilenameTemplate() const { return _levelsFilenameTemplate; }
    // The template with the level number in decimal in place of every "{0}".
    std::string LevelFileName(long long levelNumber) const;
    const std::string& ServerLevelsPath() const { return _serverLevelsPath; }
    const std::string& ProgressSavePath() const { return _progressSavePath; }
    const std::string& ProgressSaveFilename() const { return _progressSaveFilename; }
    const std::string& ServerPassPhrase() const { return _serverPassPhrase; }

    std::string MainFolder() const override { return "LocalContainer"; }
    std::string SavesSubfolder() const override { return "Saves"; }
    std::string DanvikGoogleUrl() const override { return _danvikGoogleUrl; }

    // The level-server group of the current language, from the remote table
    // (AppData::ValidClassicServerGroups). Needs remote configuration started.
    static std::string ClassicServerGroup();
    // A group goes into URLs and folder names: 1 to 32 of [A-Za-z0-9_-].
    static bool IsValidServerGroup(std::string_view group);
    // The language's group when valid, else English's when valid, else "s".
    static std::string PickServerGroup(const std::map<int, std::string>& groups, int language);

private:
    std::string _serversFileName = "ser.dat";
    std::vector<std::string> _serverDefaultUrls;
    std::string _serverDefaultApi = "db";
    std::string _serverTestApi = "db_test";
    std::string _serversPath = "servers";
    std::string _metaSuburl = "meta";
    std::string _levelsPath = "levels";
    std::string _levelsFilenameTemplate = "l_{0}.dat";
    std::string _serverLevelsPath = "themegroup";
    std::string _progressSavePath = "p";
    std::string _progressSaveFilename = "p.dat";
    std::string _serverPassPhrase;
    std::string _danvikGoogleUrl;
};

}  // namespace Client::FileManager
