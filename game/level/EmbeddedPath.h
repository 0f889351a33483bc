#pragma once
// EmbeddedPath: the list of level files shipped in the streaming assets, as
// paths relative to the streaming-assets folder ("levels/s/l_0.dat"). The
// level loader asks it, not the file system, whether a shipped copy exists.
//
// Asset: resource "Configs/EmbeddedPath" (assets/Resources/Configs/EmbeddedPath.json),
//   {"_embeddedPath": ["levels/s/l_0.dat", "levels/s/l_1.dat", ...]}
// written by tools/levelgen together with the levels.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/Json.h"

namespace lm {

class EmbeddedPath {
public:
    static constexpr const char* kResourceName = "Configs/EmbeddedPath";
    static constexpr const char* kPathsKey = "_embeddedPath";

    EmbeddedPath() = default;

    // The shipped asset; nullopt with a log line when it is missing or of the wrong shape.
    static std::optional<EmbeddedPath> Load();
    static std::optional<EmbeddedPath> FromJson(const engine::Json& j);
    engine::Json ToJson() const;

    // Whether the path, with every "<streaming-assets folder>/" removed, is listed (exact comparison).
    bool IsFileExist(std::string_view path) const;

    // Build-time edits; every path is stripped as IsFileExist strips it.
    void SetPaths(const std::vector<std::string>& paths);
    void AddPaths(const std::vector<std::string>& paths);
    // Strips the entries already listed.
    void Edit();
    void Clear();

    const std::vector<std::string>& Paths() const { return _embeddedPath; }

    // The path with every occurrence of "<streaming-assets folder>/" removed.
    static std::string Strip(std::string_view path);

private:
    std::vector<std::string> _embeddedPath;
};

}  // namespace lm
