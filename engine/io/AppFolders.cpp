/*
 * Keeps the data and asset folder paths in one static Folders value. Configure fills both and
 * creates the data folder; PersistentDataPath and AssetsPath work out a default themselves when
 * their path is still empty, and the Resources and StreamingAssets paths are built from AssetsPath
 * on each call. Configure assigns to the same strings the two getters return by reference, so it
 * belongs at startup, before others hold them.
 */
#include "engine/io/AppFolders.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
struct Folders {
    std::string data;
    std::string assets;
};
Folders& F() {
    static Folders f;
    return f;
}
}  // namespace

std::string AppFolders::DefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored: "data" falls through to HOME, while "/x" gives
    // /x/lettermaze.
    if (xdg && *xdg && xdg[0] == '/') return (fs::path(xdg) / "lettermaze").string();
    const char* home = std::getenv("HOME");
    std::string base = (home && *home) ? home : "/tmp";
    return (fs::path(base) / ".local" / "share" / "lettermaze").string();
}

std::string AppFolders::ProgramDir() {
    std::error_code ec;
    auto exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return fs::current_path(ec).string();
    return exe.parent_path().string();
}

void AppFolders::CreatePrivateDirectories(const std::string& path) {
    fs::path made;
    for (const auto& part : fs::path(path)) {
        made /= part;
        // A trailing slash yields an empty last part, which is skipped along with folders that
        // exist, so only new folders have their mode set.
        if (part.empty() || fs::is_directory(made)) continue;
        fs::create_directory(made);
        fs::permissions(made, fs::perms::owner_all, fs::perm_options::replace);
    }
    if (!fs::is_directory(made))
        throw fs::filesystem_error("not a folder", made, std::make_error_code(std::errc::not_a_directory));
}

bool AppFolders::MakePrivateDir(const std::string& path) {
    try {
        CreatePrivateDirectories(path);
        return true;
    } catch (const fs::filesystem_error& e) {
        Log::Error("[AppFolders] cannot create '{}': {}", path, e.code().message());
        return false;
    }
}

bool AppFolders::Configure(const std::string& dataDir, const std::string& assetsDir) {
    std::error_code ec;
    F().data = dataDir.empty() ? DefaultDataDir() : fs::absolute(dataDir, ec).lexically_normal().string();
    if (assetsDir.empty()) {
        F().assets = (fs::path(ProgramDir()) / "assets").string();
    } else {
        F().assets = fs::absolute(assetsDir, ec).lexically_normal().string();
    }
    // lexically_normal keeps a trailing slash, so "/srv/d/" becomes "/srv/d" here; the size check
    // leaves the root "/" whole.
    if (!F().data.empty() && F().data.size() > 1 && F().data.back() == '/') F().data.pop_back();
    return MakePrivateDir(F().data);
}

const std::string& AppFolders::PersistentDataPath() {
    // Passing the current assets path back keeps a folder that was already chosen.
    if (F().data.empty()) Configure("", F().assets);
    return F().data;
}
const std::string& AppFolders::AssetsPath() {
    if (F().assets.empty()) F().assets = (fs::path(ProgramDir()) / "assets").string();
    return F().assets;
}
std::string AppFolders::ResourcesPath() { return (fs::path(AssetsPath()) / "Resources").string(); }
std::string AppFolders::StreamingAssetsPath() { return (fs::path(AssetsPath()) / "StreamingAssets").string(); }

}  // namespace engine
