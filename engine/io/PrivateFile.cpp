/*
 * Saves a small file by way of a temporary sibling and reads one back whole. Write makes the
 * folder, has WriteDurable fill and sync the temporary file, and only then renames it over the
 * target. A failed step removes the temporary file and leaves the target as it was.
 */
#include "engine/io/PrivateFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/io/AppFolders.h"

namespace engine {

bool PrivateFile::WriteDurable(const std::string& path, std::string_view content, std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        error = "cannot write '" + path + "': " + std::strerror(errno);
        return false;
    }
    std::size_t done = 0;
    bool ok = true;
    // write may take only part of the content, so done advances by what it took; a call
    // interrupted by a signal (EINTR) is simply repeated.
    while (done < content.size()) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (ok && ::fsync(fd) != 0) ok = false;
    // The message is built before close, which may overwrite errno.
    if (!ok) error = "cannot write '" + path + "': " + std::strerror(errno);
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = "cannot close '" + path + "'";
    }
    if (!ok) ::unlink(path.c_str());
    return ok;
}

bool PrivateFile::Write(const std::string& path, const std::string& content) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    if (!folder.empty() && !AppFolders::MakePrivateDir(folder)) return false;
    const std::string tmp = path + ".tmp";
    std::string error;
    if (!WriteDurable(tmp, content, error)) {
        Log::Error("[PrivateFile] {}", error);
        return false;
    }
    // The temporary file sits in the target's own folder because rename cannot cross filesystems.
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        Log::Error("[PrivateFile] cannot write '{}': {}", path, std::strerror(errno));
        return false;
    }
    return true;
}

std::optional<std::string> PrivateFile::Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    // An empty file sets the fail bit of ss, not of in, so it reads as an empty string rather than
    // nullopt.
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

}  // namespace engine
