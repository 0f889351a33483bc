/*
 * Holds the list of shipped files and answers whether a path is on it. Load reads the JSON
 * resource and FromJson turns its map into the dictionary that lookups search.
 */
#include "data/provider/StreamingConfig.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/io/AppFolders.h"
#include "engine/io/Resources.h"

namespace lm {

std::optional<StreamingConfig> StreamingConfig::Load() {
    auto j = engine::Resources::LoadJson(kResourceName);
    if (!j) return std::nullopt;
    auto config = FromJson(*j);
    if (!config) engine::Log::Error("[StreamingConfig] \"{}\" is not a map of paths", kResourceName);
    return config;
}

std::optional<StreamingConfig> StreamingConfig::FromJson(const engine::Json& j) {
    if (!j.is_object()) return std::nullopt;
    StreamingConfig config;
    auto it = j.find(kDictionaryKey);
    // A missing or null map is a valid, empty list; a map of another type fails the load.
    if (it == j.end() || it->is_null()) return config;
    if (!it->is_object()) return std::nullopt;
    for (const auto& [path, value] : it->items()) {
        std::uint8_t v = 0;
        // A value outside 0 to 255 or not a whole number is stored as 0, and its path stays
        // listed.
        if (value.is_number_unsigned() && value.get<std::uint64_t>() <= 255) v = value.get<std::uint8_t>();
        config._embeddedPathDictionary.emplace(path, v);
    }
    return config;
}

bool StreamingConfig::IsFileExits(std::string_view filePath, bool isFullPath) const {
    std::string key(filePath);
    if (isFullPath) {
        const std::string& root = engine::AppFolders::StreamingAssetsPath();
        // An empty root would match at every position without erasing a thing, and the loop would
        // not end.
        if (!root.empty())
            for (auto at = key.find(root); at != std::string::npos; at = key.find(root, at)) key.erase(at, root.size());
        std::replace(key.begin(), key.end(), '\\', '/');
        if (key.empty()) return false;
        // Drops the first character whatever it is: root + "/levels/a.dat" becomes "levels/a.dat".
        // A relative path must therefore come with isFullPath false.
        key.erase(0, 1);
    }
    return _embeddedPathDictionary.contains(key);
}

}  // namespace lm
