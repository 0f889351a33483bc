/*
 * Stores records as one-line JSON texts and reads them back. Append and Read both find the file
 * through PathOf, and nothing is cached: each call opens the file anew, so Read sees what earlier
 * appends wrote.
 */
#include "engine/sdk/ServiceLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/AppFolders.h"

namespace engine::sdk {

std::string ServiceLog::PathOf(std::string_view file) {
    return AppFolders::PersistentDataPath() + "/logs/" + std::string(file);
}

bool ServiceLog::Append(std::string_view file, Json record) {
    // Only a plain name passes, so the path built from it stays directly inside the logs folder.
    if (file.empty() || file.find('/') != std::string_view::npos || file == "." || file == "..") {
        Log::Error("[ServiceLog] bad log name '{}'", file);
        return false;
    }
    const std::string folder = AppFolders::PersistentDataPath() + "/logs";
    if (!AppFolders::MakePrivateDir(folder)) return false;
    // The time stamp needs an object to sit in: a record of 5 becomes {"value":5}.
    if (!record.is_object()) record = Json{{"value", std::move(record)}};
    const auto now = Clock::UtcNow().time_since_epoch();
    record["time_ms"] = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    // An indent of -1 keeps the record on one line, which Read relies on; invalid UTF-8 is
    // replaced instead of throwing.
    std::string line = record.dump(-1, ' ', false, Json::error_handler_t::replace);
    line += '\n';
    const std::string path = PathOf(file);
    // The mode given here counts only when the file is created, so fchmod sets it on an existing
    // file too.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        Log::Error("[ServiceLog] cannot open '{}': {}", path, std::strerror(errno));
        return false;
    }
    ::fchmod(fd, S_IRUSR | S_IWUSR);
    std::size_t done = 0;
    bool ok = true;
    while (done < line.size()) {
        const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (!ok) Log::Error("[ServiceLog] cannot write '{}'", path);
    return ok;
}

std::vector<Json> ServiceLog::Read(std::string_view file) {
    std::vector<Json> out;
    std::ifstream in(PathOf(file));
    std::string line;
    while (std::getline(in, line)) {
        if (auto j = ParseJson(line)) out.push_back(std::move(*j));
    }
    return out;
}

}  // namespace engine::sdk
