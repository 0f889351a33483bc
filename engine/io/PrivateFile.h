#pragma once
// Small files that only their user may read: the desktop stand-ins keep their
// on-device state in them.

#include <optional>
#include <string>

namespace engine {

class PrivateFile {
public:
    PrivateFile() = delete;

    // Writes the content to "<path>.tmp", syncs it and renames it into place,
    // so a crash leaves the old file or the new one, never half of one. The
    // folder is made when missing. False, with a log line, when it fails.
    static bool Write(const std::string& path, const std::string& content);
    // The whole file; nullopt when it cannot be read.
    static std::optional<std::string> Read(const std::string& path);
};

}  // namespace engine
