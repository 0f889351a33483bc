/*
 * Checks links, starts an external program to open them and keeps track of the processes it
 * started. OpenUrl runs the whole path: IsAllowedUrl filters the link, Reap collects openers that
 * have ended, FindProgram locates the opener, and fork and exec start it. A pipe tells the parent
 * whether exec worked, and a started child stays in _children until Reap or WaitForOpeners
 * collects it. Log lines show links only through DescribeUrl.
 */
#include "engine/native/Application.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/core/App.h"
#include "engine/core/Log.h"

namespace engine::native {
namespace {
std::shared_ptr<IApplication>& Current() {
    static std::shared_ptr<IApplication> a = std::make_shared<DesktopApplication>();
    return a;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

constexpr std::size_t kMaxUrl = 32 * 1024;

// A name with a slash is taken as a path and skips the PATH search. An empty result means that no
// executable was found.
std::string FindProgram(const std::string& name) {
    if (name.find('/') != std::string::npos) return access(name.c_str(), X_OK) == 0 ? name : std::string();
    const char* path = std::getenv("PATH");
    std::string_view dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (!dirs.empty()) {
        auto colon = dirs.find(':');
        std::string dir(dirs.substr(0, colon));
        dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
        // An empty PATH entry would conventionally mean the current directory; here it is skipped.
        if (dir.empty()) continue;
        std::string candidate = dir + "/" + name;
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec) && access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}
}  // namespace

bool IsAllowedUrl(std::string_view url) {
    if (url.empty() || url.size() > kMaxUrl) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    if (StartsWithNoCase(url, "https://")) {
        std::string_view rest = url.substr(8);
        const auto hostEnd = rest.find_first_of("/?#");
        std::string_view host = rest.substr(0, hostEnd);
        return !host.empty() && host.front() != '@' && host.front() != ':';
    }
    if (StartsWithNoCase(url, "mailto:")) return url.size() > 7;
    return false;
}

std::string DescribeUrl(std::string_view url) {
    if (StartsWithNoCase(url, "https://")) {
        std::string_view rest = url.substr(8);
        std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
        if (auto at = host.rfind('@'); at != std::string_view::npos) host = host.substr(at + 1);
        return "https://" + std::string(host) + "/...";
    }
    // For "mailto:abc?subject=x" the '?' is at 10, so 10 - 7 = 3 characters remain, "abc". Without
    // a '?' the count is huge and substr stops at the end of the text.
    if (StartsWithNoCase(url, "mailto:")) return "mailto:" + std::string(url.substr(7, url.find('?') - 7));
    auto colon = url.find(':');
    return colon == std::string_view::npos ? std::string("(no scheme)") : std::string(url.substr(0, colon)) + ":...";
}

IApplication& Application() { return *Current(); }
void SetApplication(std::shared_ptr<IApplication> app) {
    Current() = app ? std::move(app) : std::make_shared<DesktopApplication>();
}

DesktopApplication::DesktopApplication(std::string opener) : _opener(std::move(opener)) {}

DesktopApplication::~DesktopApplication() { Reap(); }

bool DesktopApplication::OpenUrl(const std::string& url) {
    if (!IsAllowedUrl(url)) {
        Log::Warning("[Application] refused to open {}", DescribeUrl(url));
        return false;
    }
    // Collecting ended openers here keeps them from piling up as zombies between calls.
    Reap();
    const std::string program = FindProgram(_opener);
    if (program.empty()) {
        Log::Error("[Application] cannot open links: '{}' is not installed", _opener);
        return false;
    }
    // Everything the child needs is made before fork: it only execs.
    std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>(url.c_str()), nullptr};
    int report[2];
    // Close-on-exec is what makes the report work: a successful exec closes the child's write end
    // and the parent reads end of file, while a failed one sends its errno.
    if (pipe2(report, O_CLOEXEC) != 0) {
        Log::Error("[Application] cannot start '{}': {}", program, std::strerror(errno));
        return false;
    }
    const pid_t pid = fork();
    if (pid < 0) {
        close(report[0]);
        close(report[1]);
        Log::Error("[Application] cannot start '{}': {}", program, std::strerror(errno));
        return false;
    }
    if (pid == 0) {
        const int devnull = open("/dev/null", O_RDONLY);
        if (devnull >= 0) dup2(devnull, STDIN_FILENO);
        execv(program.c_str(), argv.data());
        const int err = errno;
        [[maybe_unused]] auto n = write(report[1], &err, sizeof err);
        // _exit skips the exit handlers and static destructors that the child inherited from the
        // parent.
        _exit(127);
    }
    // The parent must drop its own write end first, or the read below would never see end of file.
    close(report[1]);
    int err = 0;
    ssize_t got;
    do {
        got = read(report[0], &err, sizeof err);
    } while (got < 0 && errno == EINTR);
    close(report[0]);
    if (got > 0) {
        // This child has already failed, so it is collected here and does not enter _children.
        waitpid(pid, nullptr, 0);
        Log::Error("[Application] cannot start '{}': {}", program, std::strerror(err));
        return false;
    }
    _children.push_back(pid);
    Log::Info("[Application] opening {}", DescribeUrl(url));
    return true;
}

void DesktopApplication::Quit(int exitCode) { App::RequestQuit(exitCode); }

void DesktopApplication::Reap() {
    std::erase_if(_children, [this](pid_t pid) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid && WIFEXITED(status) && WEXITSTATUS(status) != 0)
            Log::Warning("[Application] '{}' could not open a link (exit code {})", _opener, WEXITSTATUS(status));
        // waitpid gives 0 for an opener still running, which stays in the list; an ended one, or
        // an error, removes the entry.
        return done != 0;
    });
}

std::vector<int> DesktopApplication::WaitForOpeners() {
    std::vector<int> codes;
    for (pid_t pid : _children) {
        int status = 0;
        // This wait blocks. An opener that was killed by a signal or could not be waited for is
        // reported as -1.
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status))
            codes.push_back(WEXITSTATUS(status));
        else
            codes.push_back(-1);
    }
    _children.clear();
    return codes;
}

}  // namespace engine::native
