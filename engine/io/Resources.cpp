/*
 * Finds assets by name under the Resources folder and lays configuration overrides over the JSON
 * ones. LoadJson reads and parses the file through LoadText, then merges the override member of
 * the same name. The overrides live in one static JSON object, replaced as a whole by
 * SetOverrides, so a change affects later loads and not values already returned.
 */
#include "engine/io/Resources.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/io/AppFolders.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
// Holds an object from the start, and SetOverrides turns anything else into {}, so lookups by name
// need no type check.
Json& OverridesRef() {
    static Json j = Json::object();
    return j;
}
std::optional<std::string> ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}
}  // namespace

bool Resources::IsValidName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string::npos) return false;
    // Whole parts are compared, so "a..b" passes and "a/../b" does not. A leading '/' is refused
    // above because joining an absolute path would replace the Resources folder.
    for (const auto& part : fs::path(name)) {
        if (part == "..") return false;
    }
    return true;
}

std::optional<std::string> Resources::LoadText(const std::string& name, const std::string& extension) {
    if (!IsValidName(name)) {
        Log::Error("[Resources] refused resource name '{}'", name);
        return std::nullopt;
    }
    fs::path p = fs::path(AppFolders::ResourcesPath()) / (name + extension);
    std::error_code ec;
    // A missing file is not logged here, since in LoadJson an override alone can still supply the
    // asset.
    if (!fs::is_regular_file(p, ec)) return std::nullopt;
    auto text = ReadFile(p);
    if (!text) Log::Error("[Resources] cannot read '{}'", p.string());
    return text;
}

bool Resources::Exists(const std::string& name, const std::string& extension) {
    if (!IsValidName(name)) return false;
    std::error_code ec;
    return fs::is_regular_file(fs::path(AppFolders::ResourcesPath()) / (name + extension), ec) ||
           (extension == ".json" && OverridesRef().contains(name));
}

std::optional<Json> Resources::LoadJson(const std::string& name) {
    std::optional<Json> result;
    if (auto text = LoadText(name, ".json")) {
        result = ParseJson(*text);
        if (!result) Log::Error("[Resources] '{}' is not valid JSON", name);
    }
    const Json& ov = OverridesRef();
    auto it = ov.find(name);
    if (it != ov.end()) {
        // Without a usable file the patch goes onto an empty object, so the override stands alone.
        if (!result) result = Json::object();
        // Members replace or add, and null removes: {"a":1,"b":2} patched with {"b":null,"c":3}
        // gives {"a":1,"c":3}.
        result->merge_patch(*it);
    }
    if (!result) Log::Error("[Resources] resource '{}' not found", name);
    return result;
}

void Resources::SetOverrides(Json overrides) {
    OverridesRef() = overrides.is_object() ? std::move(overrides) : Json::object();
}
const Json& Resources::Overrides() { return OverridesRef(); }

bool Resources::LoadOverridesFile(const std::string& path, std::string* error) {
    auto text = ReadFile(path);
    if (!text) {
        if (error) *error = "cannot read config file '" + path + "'";
        return false;
    }
    auto j = ParseOverrides(*text);
    if (!j) {
        if (error)
            *error = "config file '" + path + "' is not a JSON object (nested at most " +
                     std::to_string(kMaxJsonDepth) + " levels deep)";
        return false;
    }
    // Reached only with a valid object, so a bad file leaves the earlier overrides in place.
    SetOverrides(std::move(*j));
    return true;
}

std::optional<Json> Resources::ParseOverrides(std::string_view text) {
    auto j = ParseJson(text);
    if (!j || !j->is_object()) return std::nullopt;
    return j;
}

}  // namespace engine
