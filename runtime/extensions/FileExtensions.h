#pragma once
// Folder helpers.

#include <string>

namespace lm {

class FileExtensions {
public:
    FileExtensions() = delete;

    // Creates the folder with any missing parents when no folder is there.
    // False (with a log line) when it could not be made, for instance because
    // a file stands at the path.
    static bool CreateDirectoryIfNull(const std::string& path);
};

}  // namespace lm
