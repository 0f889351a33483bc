/*
 * Prepares a data folder by running the real program once, then hands out copies of it so that
 * measured starts do not alter the original. Get creates a temporary root, writes the config and
 * script there, and calls RunToMenu to fill the warm folder. Callers then take FreshCopy and may
 * pass its path to RunToMenu again. The copies, the script and the stderr log share that root,
 * which lives until the object is destroyed.
 */
#include "WarmDataFolder.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

// Passed to posix_spawn, so the child runs with this process's environment.
extern char** environ;

namespace bench {
namespace {
namespace fs = std::filesystem;

bool Write(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

}  // namespace

std::string WarmDataFolder::Program() { return LM_PROGRAM; }

std::string WarmDataFolder::AssetsDir() { return (fs::path(LM_PROGRAM).parent_path() / "assets").string(); }

// The first outcome is kept for the whole process: a failure is returned again without another
// try, and a success leaves error empty.
const WarmDataFolder* WarmDataFolder::Get(std::string& error) {
    static std::unique_ptr<WarmDataFolder> made;
    static std::string failure;
    if (made || !failure.empty()) {
        error = failure;
        return made.get();
    }
    std::string tmpl = (fs::temp_directory_path() / "lettermaze-bench-XXXXXX").string();
    // mkdtemp writes the chosen name over the X characters, so it needs the string's own writable
    // buffer.
    if (!mkdtemp(tmpl.data())) {
        failure = error = "cannot make a temporary folder";
        return nullptr;
    }
    // The constructor is private, which rules out make_unique. From here on an early return
    // destroys w, and its destructor removes the folder.
    std::unique_ptr<WarmDataFolder> w(new WarmDataFolder());
    w->_root = tmpl;
    w->_config = w->_root + "/config.json";
    w->_script = w->_root + "/menu.txt";
    w->_warm = w->_root + "/warm";
    const bool written =
        Write(w->_config,
              R"({"ConsentSdk":{"inConsentRegion":false},"RemoteConfigValues":{"values":{"tutor_on":0}}})") &&
        Write(w->_script, std::string("wait-until ") + kPlayButton + " clickable " + std::to_string(kMenuFrames) +
                              "\nquit\n");
    if (!written) {
        failure = error = "cannot write the run's files under " + w->_root;
        return nullptr;
    }
    if (const int code = w->RunToMenu(w->_warm); code != 0) {
        // The message copies the stderr text now, because the log goes away with w on return.
        failure = error = "the first run ended with " + std::to_string(code) + ": " + w->LastErrors();
        return nullptr;
    }
    made = std::move(w);
    return made.get();
}

// The error_code overload keeps a failed removal from throwing out of the destructor.
WarmDataFolder::~WarmDataFolder() {
    std::error_code ec;
    fs::remove_all(_root, ec);
}

// The path is the same at each call, so a new copy invalidates what an earlier caller was using.
std::string WarmDataFolder::FreshCopy() const {
    const std::string copy = _root + "/run";
    std::error_code ec;
    fs::remove_all(copy, ec);
    fs::copy(_warm, copy, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
    return copy;
}

int WarmDataFolder::RunToMenu(const std::string& dataDir) const {
    const std::string program = Program();
    std::vector<std::string> args = {program,  "--headless", "--seed",   "1",     "--data-dir",
                                     dataDir,  "--config",   _config,    "--script", _script};
    // argv points into the strings of args, so args must stay alive and unchanged until the spawn.
    // The list has to end with a null pointer.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string err = _root + "/stderr.txt";
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    // O_TRUNC empties the log at each run, so LastErrors speaks of the latest one only.
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string WarmDataFolder::LastErrors() const {
    std::ifstream in(_root + "/stderr.txt", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace bench
