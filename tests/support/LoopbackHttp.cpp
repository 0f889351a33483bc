#include "support/LoopbackHttp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <vector>

#include "engine/core/App.h"

namespace lmtest {
namespace {
using Steady = std::chrono::steady_clock;
}

LoopbackHttp::LoopbackHttp() : _server(std::make_unique<httplib::Server>()) {}

LoopbackHttp::LoopbackHttp(const std::string& certFile, const std::string& keyFile)
    : _server(std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str())), _tls(true) {}

// A std::thread destroyed while joinable ends the process, so the thread is joined here if the
// test did not call Stop.
LoopbackHttp::~LoopbackHttp() { Stop(); }

bool LoopbackHttp::Start() {
    if (_thread.joinable()) return true;
    _server->set_keep_alive_max_count(1);  // one request per connection: stopping never waits on idle ones
    // Bound before the thread starts, so the port is known to Url when Start returns.
    _port = _server->bind_to_any_port("127.0.0.1");
    if (_port <= 0) return false;
    _thread = std::thread([this] { _server->listen_after_bind(); });
    // Waits up to 5 s for the thread to reach its accept loop; on false the thread still exists
    // and Stop joins it.
    const auto until = Steady::now() + std::chrono::seconds(5);
    while (!_server->is_running() && Steady::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return _server->is_running();
}

void LoopbackHttp::Stop() {
    if (!_thread.joinable()) return;
    _server->stop();
    _thread.join();
}

std::string LoopbackHttp::Url(std::string_view path) const {
    return std::string(_tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(_port) + std::string(path);
}

RawTcpServer::RawTcpServer(std::string reply, bool holdOpen) : _reply(std::move(reply)), _holdOpen(holdOpen) {
    _listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    ::setsockopt(_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free one; getsockname reads back which.
    addr.sin_port = 0;
    if (::bind(_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && ::listen(_listen, 16) == 0) {
        socklen_t len = sizeof addr;
        ::getsockname(_listen, reinterpret_cast<sockaddr*>(&addr), &len);
        _port = ntohs(addr.sin_port);
    }
    // Started last, when the socket and the port that Run relies on are set.
    _thread = std::thread([this] { Run(); });
}

RawTcpServer::~RawTcpServer() {
    // Run looks at the flag between connections, within about 10 ms when idle. The socket is
    // closed only after the join, so Run does not poll a closed descriptor.
    _stop = true;
    _thread.join();
    ::close(_listen);
}

std::string RawTcpServer::Url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(_port) + std::string(path);
}

void RawTcpServer::Run() {
    std::vector<int> open;
    while (!_stop) {
        pollfd p{_listen, POLLIN, 0};
        if (::poll(&p, 1, 10) <= 0) continue;
        const int fd = ::accept4(_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        ++_accepted;
        // Read what the client sent first, briefly, so it sees an answer to its request.
        char buf[4096];
        pollfd q{fd, POLLIN, 0};
        // One read of at most 4096 bytes. A client that sends nothing gets its reply after 200 ms,
        // and others wait meanwhile, as connections are served in turn.
        if (::poll(&q, 1, 200) > 0) (void)::recv(fd, buf, sizeof buf, 0);
        // MSG_NOSIGNAL, because a client that has already gone would otherwise raise SIGPIPE and
        // end the test process. With an empty reply the client sees just a close, or silence if
        // the connection is held.
        if (!_reply.empty()) (void)::send(fd, _reply.data(), _reply.size(), MSG_NOSIGNAL);
        if (_holdOpen) open.push_back(fd);
        else ::close(fd);
    }
    // Held connections stay open until the server is destroyed.
    for (int fd : open) ::close(fd);
}

int ClosedLoopbackPort() {
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    int port = -1;
    if (::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
        socklen_t len = sizeof addr;
        ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
        port = ntohs(addr.sin_port);
    }
    ::close(s);  // bound but never listening: nothing accepts on it now
    return port;
}

bool MakeSelfSignedCertificate(const std::string& certFile, const std::string& keyFile) {
    // The address is in subjectAltName because clients check an IP there. The paths stand in
    // single quotes, so they must not contain one.
    const std::string cmd = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
                            "-addext subjectAltName=IP:127.0.0.1 -keyout '" +
                            keyFile + "' -out '" + certFile + "' >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

void Gate::Release() {
    {
        std::lock_guard lock(_m);
        // Set under the lock, so a waiter between its check and its sleep cannot miss the
        // notification. The gate stays open: later waits return at once.
        _open = true;
    }
    _cv.notify_all();
}

bool Gate::Wait(double maxSeconds) {
    std::unique_lock lock(_m);
    // The predicate covers spurious wake-ups; false means the time ran out with the gate still
    // shut.
    return _cv.wait_for(lock, std::chrono::duration<double>(maxSeconds), [this] { return _open; });
}

bool Gate::Released() {
    std::lock_guard lock(_m);
    return _open;
}

bool PumpUntil(const std::function<bool()>& done, double maxSeconds) {
    const auto start = Steady::now();
    auto last = start;
    while (!done()) {
        const auto now = Steady::now();
        if (now - start > std::chrono::duration<double>(maxSeconds)) return done();
        float dt = std::chrono::duration<float>(now - last).count();
        // Frames follow real time within 1 to 100 ms: a stall of 0.5 s reaches the engine as 0.1
        // s, while maxSeconds still counts the full half second.
        if (dt < 0.001f) dt = 0.001f;
        if (dt > 0.1f) dt = 0.1f;
        last = now;
        engine::App::RunFrame(dt);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

bool PumpFrames(const std::function<bool()>& done, int frames, float dt) {
    for (int i = 0; i < frames && !done(); ++i) {
        engine::App::RunFrame(dt);
        // Engine time moves by dt whatever the clock says; the short sleep lets the other threads
        // get on.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return done();
}

}  // namespace lmtest
