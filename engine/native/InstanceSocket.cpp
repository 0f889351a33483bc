/*
 * Lets one game claim a data folder through a Unix socket and later starts hand it their link.
 * Start uses bind itself as the test for another game: success makes a listener, an address in use
 * leads to SendLine, and a refused connection clears the file for one more attempt. The listener
 * object registers a frame hook that runs Poll, which takes peers in through TakePeer, gathers
 * their bytes across frames and passes finished lines to DeepLinks::Deliver. Its destructor undoes
 * the hook, the watch, the descriptors and the file.
 */
#include "engine/native/InstanceSocket.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/native/DeepLinks.h"
#include "engine/sdk/StandInLog.h"

namespace engine::native {
namespace fs = std::filesystem;
namespace {

constexpr std::size_t kSunPath = sizeof(sockaddr_un::sun_path);
constexpr int kSendTimeoutSeconds = 2;

// Strictly less, so that the terminating zero byte still has room in sun_path.
bool Fits(const std::string& path) { return !path.empty() && path.size() < kSunPath; }

// The first 16 hex digits of the text's SHA-256.
std::string ShortHash(const std::string& text) {
    // The colon stands at index 6, so hex is 7 and the result is characters 7 to 22. A digest that
    // is too short gives the empty text, which PathFor takes as no usable name.
    const std::string digest = sdk::HashForLog(text);  // "sha256:" and 64 hex digits
    const std::size_t hex = digest.find(':') + 1;
    return digest.size() >= hex + 16 ? digest.substr(hex, 16) : std::string();
}

// The path must have passed Fits, or the copy runs past sun_path. PathFor returns either such a
// path or the empty text, which Start turns away first.
sockaddr_un Address(const std::string& path) {
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::memcpy(a.sun_path, path.c_str(), path.size() + 1);
    return a;
}

// Sends one line to the game listening at path; 0, or the errno of the failure.
int SendLine(const std::string& path, const std::string& line) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return errno;
    // This socket blocks, so the timeout keeps a stuck listener from holding up the start. On
    // Linux it bounds the connect too, which waits while the listen queue is full.
    timeval tv{kSendTimeoutSeconds, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    const sockaddr_un a = Address(path);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
        // Kept before the close, which may overwrite errno; Start chooses its next step by this
        // value.
        const int err = errno;
        ::close(fd);
        return err;
    }
    const std::string text = line + "\n";
    std::size_t sent = 0;
    int err = 0;
    while (sent < text.size()) {
        // MSG_NOSIGNAL turns a listener that has closed into an EPIPE error instead of a signal
        // that would end this process. One send may take only part of the text, hence the loop.
        const ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            break;
        }
        sent += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return err;
}

}  // namespace

std::string InstanceSocket::PathFor(const std::string& dataDir) {
    std::error_code ec;
    // Resolving links and relative parts gives different spellings of one folder the same socket
    // path, and the same hash below. If that fails, the folder is used as it was given.
    fs::path folder = fs::weakly_canonical(fs::absolute(dataDir, ec), ec);
    if (ec) folder = fs::path(dataDir);
    const std::string inFolder = (folder / "instance.sock").string();
    if (Fits(inFolder)) return inFolder;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime) {
        const std::string hash = ShortHash(folder.string());
        const std::string inRuntime = (fs::path(runtime) / ("lettermaze-" + hash + ".sock")).string();
        if (!hash.empty() && Fits(inRuntime)) return inRuntime;
    }
    return {};
}

InstanceSocket::Claim InstanceSocket::Start(const std::string& dataDir, const std::string& link) {
    const std::string path = PathFor(dataDir);
    if (path.empty()) {
        Log::Warning("[InstanceSocket] no socket path fits for '{}': this game runs alone", dataDir);
        return {};
    }
    std::string line = link;
    // The listener reads up to the first line break, so such a link would arrive cut short. The
    // emptied line is still sent and reaches the other game as an empty link.
    if (line.find_first_of("\r\n") != std::string::npos) {
        Log::Warning("[InstanceSocket] a link with a line break is not passed on");
        line.clear();
    }
    const sockaddr_un a = Address(path);
    // The second pass is for a socket file that proved stale or vanished during the first. The
    // limit keeps starts that race for one path from looping here.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0) {
            Log::Warning("[InstanceSocket] cannot make a socket: {}", std::strerror(errno));
            return {};
        }
        // bind creates the socket file and fails with EADDRINUSE when something is at the path
        // already, so of two starts at the same moment only one gets it.
        const int bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a);
        const int bindError = errno;
        if (bound == 0) {
            if (::listen(fd, static_cast<int>(kMaxPeers)) != 0) {
                Log::Warning("[InstanceSocket] cannot listen on '{}': {}", path, std::strerror(errno));
                ::close(fd);
                ::unlink(path.c_str());
                return {};
            }
            Claim c;
            c.outcome = Outcome::Listening;
            // make_unique cannot reach the private constructor. From here the object owns both fd
            // and the file.
            c.socket.reset(new InstanceSocket(fd, path));
            Log::Info("[InstanceSocket] listening on '{}'", path);
            return c;
        }
        ::close(fd);
        if (bindError != EADDRINUSE) {
            Log::Warning("[InstanceSocket] cannot use '{}': {}", path, std::strerror(bindError));
            return {};
        }
        struct stat st {};
        // lstat does not follow links, so a symbolic link counts as something other than a socket
        // and stays untouched.
        if (::lstat(path.c_str(), &st) == 0 && !S_ISSOCK(st.st_mode)) {
            Log::Warning("[InstanceSocket] '{}' is not a socket: this game runs alone", path);
            return {};
        }
        const int sendError = SendLine(path, line);
        if (sendError == 0) {
            Claim c;
            c.outcome = Outcome::Sent;
            return c;
        }
        // ENOENT means the file went away after the failed bind, so the next pass can bind without
        // an unlink. Other errors, such as a timeout, may come from a live game, whose file must
        // stay.
        if (sendError != ECONNREFUSED && sendError != ENOENT) {
            Log::Warning("[InstanceSocket] cannot reach the game on '{}': {}", path, std::strerror(sendError));
            return {};
        }
        // Nobody listens: a socket left behind by a game that has ended.
        if (sendError == ECONNREFUSED) {
            Log::Info("[InstanceSocket] replacing the stale socket '{}'", path);
            ::unlink(path.c_str());
        }
    }
    Log::Warning("[InstanceSocket] cannot take '{}': this game runs alone", path);
    return {};
}

InstanceSocket::InstanceSocket(int fd, std::string path) : _fd(fd), _path(std::move(path)) {
    struct stat st {};
    // Device and inode identify the file itself, not just its name; the destructor compares them
    // before it unlinks.
    if (::lstat(_path.c_str(), &st) == 0) {
        _device = st.st_dev;
        _inode = st.st_ino;
    }
    // Only the user may connect (the folders are the user's too); peers are checked all the same.
    ::chmod(_path.c_str(), S_IRUSR | S_IWUSR);
    // The frame wait watches the listener: idle frames ask the kernel nothing.
    _watch = FrameWait::Watch(_fd);
    // A weak copy leaves _alive as the only owner, so it expires as soon as the destructor resets
    // it. A hook call after that touches no member.
    std::weak_ptr<const bool> alive = _alive;
    // A peer arriving wakes the wait; peers being read need every frame.
    _hook = App::AddHook(
        FramePhase::Input,
        [this, alive] {
            if (!alive.expired()) Poll();
        },
        [this, alive] { return !alive.expired() && !_peers.empty() ? -App::kNever : App::kNever; });
}

InstanceSocket::~InstanceSocket() {
    _alive.reset();
    App::RemoveHook(_hook);
    // The watch ends before _fd is closed, because the system may give a closed descriptor's
    // number to another file.
    FrameWait::Unwatch(_watch);
    for (Peer& p : _peers) ::close(p.fd);
    ::close(_fd);
    // Only the socket this game made: another may have replaced it meanwhile.
    struct stat st {};
    if (::lstat(_path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_dev == _device && st.st_ino == _inode)
        ::unlink(_path.c_str());
}

// On true, _peers owns fd and closes it later; on false the caller must close it. While eight
// peers are being read, a ninth gets false.
bool InstanceSocket::TakePeer(int fd) {
    ucred cred{};
    socklen_t size = sizeof cred;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) != 0) {
        Log::Warning("[InstanceSocket] refused a peer whose user is unknown: {}", std::strerror(errno));
        return false;
    }
    if (cred.uid != ::geteuid()) {
        Log::Warning("[InstanceSocket] refused a peer of user {} (process {})", cred.uid, cred.pid);
        return false;
    }
    if (_peers.size() >= kMaxPeers) {
        Log::Warning("[InstanceSocket] refused a peer: {} are being read already", kMaxPeers);
        return false;
    }
    _peers.push_back(Peer{fd, {}, Time::realtimeSinceStartup()});
    return true;
}

void InstanceSocket::Poll() {
    // Accepted only when a peer waits: a refused accept still makes and drops
    // a socket in the kernel, every frame.
    if (FrameWait::MayBeReadable(_watch)) {
        pollfd waiting{_fd, POLLIN, 0};
        while (::poll(&waiting, 1, 0) > 0 && (waiting.revents & POLLIN)) {
            // The flags are asked for here because an accepted socket does not inherit them from
            // the listener on Linux. Without SOCK_NONBLOCK the recv loop below would stall the
            // frame on a silent peer.
            const int fd = ::accept4(_fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) break;
            if (!TakePeer(fd)) ::close(fd);
        }
    }
    if (_peers.empty()) return;
    std::vector<std::string> lines;
    const double now = Time::realtimeSinceStartup();
    for (auto it = _peers.begin(); it != _peers.end();) {
        Peer& p = *it;
        bool done = false;
        bool deliver = false;
        char buffer[1024];
        for (;;) {
            const ssize_t n = ::recv(p.fd, buffer, sizeof buffer, 0);
            if (n > 0) {
                p.line.append(buffer, static_cast<std::size_t>(n));
                // The text may come in pieces over several frames: "abc" and then "de\nxy" deliver
                // "abcde", and what follows the break is dropped.
                const auto end = p.line.find('\n');
                if (end != std::string::npos) {
                    p.line.resize(end);
                    done = deliver = true;
                } else if (p.line.size() > DeepLinks::kMaxLinkBytes) {
                    done = true;
                }
                if (done) break;
                continue;
            }
            if (n == 0) {
                done = deliver = true;  // the peer closed without a line break
                break;
            }
            if (errno == EINTR) continue;
            // EAGAIN means nothing more for now: the peer keeps its text and is read again next
            // frame. Other errors drop it without a delivery.
            if (errno != EAGAIN && errno != EWOULDBLOCK) done = true;
            break;
        }
        // A peer taken at 10.0 s is dropped at the first read after 12.0 s, unless that same read
        // completes its line.
        if (!done && now - p.since > kPeerTimeoutSeconds) {
            Log::Warning("[InstanceSocket] dropped a peer that sent no line in {} s", kPeerTimeoutSeconds);
            done = true;
        }
        if (done && !deliver && p.line.size() > DeepLinks::kMaxLinkBytes)
            Log::Warning("[InstanceSocket] dropped a link longer than {} bytes", DeepLinks::kMaxLinkBytes);
        if (!done) {
            ++it;
            continue;
        }
        if (deliver) lines.push_back(std::move(p.line));
        ::close(p.fd);
        it = _peers.erase(it);
    }
    // Delivered from a local list once the loop is over: the finished peers are closed and no
    // iterator into _peers is held, so a delivery cannot disturb the walk.
    for (const std::string& line : lines) DeepLinks::Deliver(line);
}

}  // namespace engine::native
