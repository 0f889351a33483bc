#pragma once
// StreamingConfig: the list of files shipped in the streaming assets, as
// paths relative to the streaming-assets folder with "/" separators.
//
// Asset: resource "StreamingConfig" (assets/Resources/StreamingConfig.json),
//   {"_embeddedPathDictionary": {"levels/s/l_0.dat": 0, ...}}
// The values are not read.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/json/Json.h"

namespace lm {

class StreamingConfig {
public:
    static constexpr const char* kResourceName = "StreamingConfig";
    static constexpr const char* kDictionaryKey = "_embeddedPathDictionary";

    // The shipped asset; nullopt with a log line when it is missing or of the wrong shape.
    static std::optional<StreamingConfig> Load();
    static std::optional<StreamingConfig> FromJson(const engine::Json& j);

    // Whether the file is listed. With isFullPath, every occurrence of the
    // streaming-assets folder is removed first, "\" becomes "/" and the
    // leading separator is dropped; a path with nothing left is not listed.
    bool IsFileExits(std::string_view filePath, bool isFullPath) const;

    const std::map<std::string, std::uint8_t>& Entries() const { return _embeddedPathDictionary; }

private:
    std::map<std::string, std::uint8_t> _embeddedPathDictionary;
};

}  // namespace lm
