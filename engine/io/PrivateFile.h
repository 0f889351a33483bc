#pragma once
// Small files that only their user may read: the desktop stand-ins keep their
// on-device state in them.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class PrivateFile {
public:
    PrivateFile() = delete;

    // Writes the content to "<path>.tmp", syncs it and renames it into place,
    // so a crash leaves the old file or the new one, never half of one. The
    // folder is made when missing. False, with a log line, when it fails.
    static bool Write(const std::string& path, const std::string& content);
    // Writes the whole content straight to path (made user-only when new, a
    // link there is not followed) and syncs it to the disk. On failure the
    // partial file is removed and error says why. Any thread.
    static bool WriteDurable(const std::string& path, std::string_view content, std::string& error);
    // The whole file; nullopt when it cannot be read.
    static std::optional<std::string> Read(const std::string& path);
};

}  // namespace engine
