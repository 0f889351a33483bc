/*
 * Holds the list of shipped level paths in memory and answers lookups by exact string comparison
 * once the streaming-assets prefix is gone. Load fetches the JSON resource and passes it to
 * FromJson, and ToJson writes the list back under the same key. FromJson stores entries as they
 * stand, so an entry that still carries the prefix matches no lookup until Edit has run.
 */
#include "game/level/EmbeddedPath.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/io/AppFolders.h"
#include "engine/io/Resources.h"

namespace lm {

std::string EmbeddedPath::Strip(std::string_view path) {
    const std::string root = engine::AppFolders::StreamingAssetsPath() + "/";
    std::string out(path);
    // The search resumes where the cut was made, so back-to-back prefixes go too: root + root +
    // "a" ends as "a".
    for (auto at = out.find(root); at != std::string::npos; at = out.find(root, at)) out.erase(at, root.size());
    return out;
}

std::optional<EmbeddedPath> EmbeddedPath::Load() {
    auto j = engine::Resources::LoadJson(kResourceName);
    if (!j) {
        engine::Log::Error("[EmbeddedPath] no asset \"{}\"", kResourceName);
        return std::nullopt;
    }
    auto asset = FromJson(*j);
    if (!asset) engine::Log::Error("[EmbeddedPath] \"{}\" is not a list of paths", kResourceName);
    return asset;
}

std::optional<EmbeddedPath> EmbeddedPath::FromJson(const engine::Json& j) {
    if (!j.is_object()) return std::nullopt;
    EmbeddedPath asset;
    auto it = j.find(kPathsKey);
    // A missing or null list gives an empty asset, which Load returns without logging.
    if (it == j.end() || it->is_null()) return asset;
    if (!it->is_array()) return std::nullopt;
    for (const auto& v : *it) {
        if (!v.is_string()) return std::nullopt;
        asset._embeddedPath.push_back(v.get<std::string>());
    }
    return asset;
}

engine::Json EmbeddedPath::ToJson() const { return engine::Json{{kPathsKey, _embeddedPath}}; }

bool EmbeddedPath::IsFileExist(std::string_view path) const {
    const std::string stripped = Strip(path);
    return std::find(_embeddedPath.begin(), _embeddedPath.end(), stripped) != _embeddedPath.end();
}

void EmbeddedPath::SetPaths(const std::vector<std::string>& paths) {
    _embeddedPath.clear();
    AddPaths(paths);
}

void EmbeddedPath::AddPaths(const std::vector<std::string>& paths) {
    for (const auto& p : paths) _embeddedPath.push_back(Strip(p));
}

void EmbeddedPath::Edit() {
    for (auto& p : _embeddedPath) p = Strip(p);
}

void EmbeddedPath::Clear() { _embeddedPath.clear(); }

}  // namespace lm
