/*
 * Makes sure a folder exists, reporting failure through the return value and a log line.
 */
#include "runtime/extensions/FileExtensions.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

namespace lm {

bool FileExtensions::CreateDirectoryIfNull(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::is_directory(path, ec)) return true;
    fs::create_directories(path, ec);
    // Checked again because success means that a folder stands there, not merely that no error was
    // reported.
    if (!ec && fs::is_directory(path, ec)) return true;
    engine::Log::Error("[FileExtensions] cannot create the folder '{}': {}", path,
                       ec ? ec.message() : std::string("something else stands there"));
    return false;
}

}  // namespace lm
