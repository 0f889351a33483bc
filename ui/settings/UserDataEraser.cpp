/*
 * Deletes the entries directly under a folder, along with all they hold, and spares the paths it
 * is told to keep. The folder and the kept paths are resolved first, so relative spellings become
 * absolute before they are compared. The refusal check comes before any listing or deleting, and
 * one failed removal does not stop the rest.
 */
#include "ui/settings/UserDataEraser.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

namespace lm {
namespace fs = std::filesystem;
namespace {

fs::path Resolved(const std::string& path) {
    std::error_code ec;
    // weakly_canonical also takes a path whose last parts do not exist, such as a journal file not
    // yet written.
    fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec);
    return ec ? fs::path{} : p;
}

bool SameResolved(const fs::path& a, const std::string& b) {
    if (b.empty()) return false;
    const fs::path rb = Resolved(b);
    return !rb.empty() && a == rb;
}

}  // namespace

bool UserDataEraser::IsRefused(const std::string& folder) {
    if (folder.empty()) return true;
    const fs::path resolved = Resolved(folder);
    if (resolved.empty() || resolved == resolved.root_path()) return true;
    const char* home = std::getenv("HOME");
    return home && SameResolved(resolved, home);
}

std::vector<std::string> UserDataEraser::PrefsStoreFiles() {
    const std::string& path = engine::PlayerPrefs::Store().Path();
    if (path.empty()) return {};
    // The names are listed whether or not the files exist.
    return {path, path + "-wal", path + "-shm", path + "-journal"};
}

bool UserDataEraser::EraseContents(const std::string& folder, const std::vector<std::string>& keep) {
    if (IsRefused(folder)) {
        engine::Log::Error("[UserDataEraser] refusing to empty the folder '{}'", folder);
        return false;
    }
    const fs::path root = Resolved(folder);
    std::error_code ec;
    // With no directory there, a missing path counts as already empty and gives true, while a
    // plain file gives false.
    if (!fs::is_directory(fs::symlink_status(root, ec))) return !fs::exists(fs::symlink_status(root, ec));
    std::vector<fs::path> kept;
    for (const std::string& k : keep)
        if (!k.empty()) kept.push_back(Resolved(k));
    bool ok = true;
    fs::directory_iterator it(root, ec);
    if (ec) {
        engine::Log::Error("[UserDataEraser] cannot list '{}': {}", root.string(), ec.message());
        return false;
    }
    // The listing is complete before the first removal, since a directory iterator does not
    // promise what it shows when entries vanish during the walk.
    std::vector<fs::path> entries;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        entries.push_back(it->path());
    }
    for (const fs::path& entry : entries) {
        bool keepIt = false;
        // Only direct entries are compared, so a path to keep has to lie directly in the folder.
        for (const fs::path& k : kept)
            if (k == entry.lexically_normal()) keepIt = true;
        if (keepIt) continue;
        // remove_all removes a link itself and never walks into what it points to.
        fs::remove_all(entry, ec);
        if (ec) {
            engine::Log::Error("[UserDataEraser] cannot remove '{}': {}", entry.string(), ec.message());
            ok = false;
        }
    }
    return ok;
}

}  // namespace lm
