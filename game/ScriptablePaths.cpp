/*
 * Reads the file and server paths from a JSON asset and derives level file names and server groups
 * from them. Load fails hard when the asset itself is missing or no object, while FromJson
 * tolerates bad single fields and reports them in the log. The server group is picked apart from
 * the asset, from AppData's groups and the current language.
 */
#include "game/ScriptablePaths.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "game/AppData.h"
#include "game/loading/LevelHostList.h"

namespace Client::FileManager {
namespace {

void ReadText(const engine::Json& j, const char* key, std::string& field) {
    // An absent key is normal and passes silently; only a value of the wrong type is logged.
    if (!j.contains(key)) return;
    // get_ptr gives null for a value that is not a string, where a plain get would throw and lose
    // the remaining fields.
    const auto* value = j.find(key)->get_ptr<const std::string*>();
    if (value)
        field = *value;
    else
        engine::Log::Error("[ScriptablePaths] {} is not a text; the default stays", key);
}

}  // namespace

ScriptablePaths ScriptablePaths::Load() {
    auto json = engine::Resources::LoadJson(kResourceName);
    if (!json || !json->is_object())
        throw std::runtime_error(std::string("[ScriptablePaths] missing or broken asset ") + kResourceName);
    return FromJson(*json);
}

ScriptablePaths ScriptablePaths::FromJson(const engine::Json& j) {
    ScriptablePaths p;
    if (!j.is_object()) return p;
    ReadText(j, "_serversFileName", p._serversFileName);
    ReadText(j, "_serverDefaultApi", p._serverDefaultApi);
    ReadText(j, "_serverTestApi", p._serverTestApi);
    ReadText(j, "_serversPath", p._serversPath);
    ReadText(j, "_metaSuburl", p._metaSuburl);
    ReadText(j, "_levelsPath", p._levelsPath);
    ReadText(j, "_levelsFilenameTemplate", p._levelsFilenameTemplate);
    ReadText(j, "_serverLevelsPath", p._serverLevelsPath);
    ReadText(j, "_progressSavePath", p._progressSavePath);
    ReadText(j, "_progressSaveFilename", p._progressSaveFilename);
    ReadText(j, "_serverPassPhrase", p._serverPassPhrase);
    ReadText(j, "_danvikGoogleUrl", p._danvikGoogleUrl);
    if (auto it = j.find("_serverDefaultUrls"); it != j.end()) {
        if (it->is_array())
            p._serverDefaultUrls = LevelHostList::Filter(*it);
        else
            engine::Log::Error("[ScriptablePaths] _serverDefaultUrls is not a list");
    }
    // An empty list or pass phrase is only logged, and the object is still returned, so callers
    // must cope with either being empty.
    if (p._serverDefaultUrls.empty()) engine::Log::Error("[ScriptablePaths] no usable level host base URL");
    if (p._serverPassPhrase.empty()) engine::Log::Error("[ScriptablePaths] no level host pass phrase");
    return p;
}

std::string ScriptablePaths::LevelFileName(long long levelNumber) const {
    const std::string number = std::to_string(levelNumber);
    std::string out;
    std::string_view t = _levelsFilenameTemplate;
    for (std::size_t pos = 0;;) {
        // Replaces every placeholder: "a{0}/b{0}" with level 12 becomes "a12/b12". A template
        // without one comes back unchanged, the same for all levels.
        const std::size_t hit = t.find("{0}", pos);
        if (hit == std::string_view::npos) {
            out.append(t.substr(pos));
            return out;
        }
        out.append(t.substr(pos, hit - pos));
        out += number;
        // Steps over the three characters of the placeholder.
        pos = hit + 3;
    }
}

bool ScriptablePaths::IsValidServerGroup(std::string_view group) {
    // Accepts 1 to 32 characters, all ASCII letters, digits, underscore or hyphen. Dots and
    // slashes are refused, so a group cannot add a path step.
    if (group.empty() || group.size() > 32) return false;
    for (char c : group) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-';
        if (!ok) return false;
    }
    return true;
}

std::string ScriptablePaths::PickServerGroup(const std::map<int, std::string>& groups, int language) {
    // Tries the language, then English, then the fixed fallback. With {"10":"s"}, language 10
    // gives "s". A refused group is logged and the search goes on; a missing one moves on
    // silently.
    if (auto it = groups.find(language); it != groups.end()) {
        if (IsValidServerGroup(it->second)) return it->second;
        engine::Log::Warning("[ScriptablePaths] refused the server group of language {}", language);
    }
    if (auto it = groups.find(AppData::EnglishLanguage); it != groups.end()) {
        if (IsValidServerGroup(it->second)) return it->second;
        engine::Log::Warning("[ScriptablePaths] refused the English server group");
    }
    return kFallbackServerGroup;
}

std::string ScriptablePaths::ClassicServerGroup() {
    return PickServerGroup(AppData::ValidClassicServerGroups(), AppData::CurrentLanguage());
}

}  // namespace Client::FileManager
