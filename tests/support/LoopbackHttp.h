#pragma once
// Loopback peers for network tests: an HTTP server (cpp-httplib) on
// 127.0.0.1 with an ephemeral port, a raw TCP server that answers fixed
// bytes, a port nobody listens on, a gate that holds a handler back, and
// frame pumps with bounded waits.

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace lmtest {

class LoopbackHttp {
public:
    LoopbackHttp();
    // An HTTPS server with the given certificate and key files.
    LoopbackHttp(const std::string& certFile, const std::string& keyFile);
    ~LoopbackHttp();
    LoopbackHttp(const LoopbackHttp&) = delete;
    LoopbackHttp& operator=(const LoopbackHttp&) = delete;

    httplib::Server& Server() { return *_server; }
    // Binds and starts listening; false when that failed within 5 s.
    bool Start();
    void Stop();
    int Port() const { return _port; }
    // "http://127.0.0.1:<port>" followed by path.
    std::string Url(std::string_view path = "/") const;

private:
    std::unique_ptr<httplib::Server> _server;
    std::thread _thread;
    int _port = -1;
    bool _tls = false;
};

// Accepts connections on 127.0.0.1 and answers each with fixed bytes, then
// closes it (or, with holdOpen, keeps it open and silent until stopped).
class RawTcpServer {
public:
    explicit RawTcpServer(std::string reply, bool holdOpen = false);
    ~RawTcpServer();
    int Port() const { return _port; }
    std::string Url(std::string_view path = "/") const;
    int Accepted() const { return _accepted.load(); }

private:
    void Run();
    std::string _reply;
    bool _holdOpen;
    int _listen = -1;
    int _port = -1;
    std::atomic<bool> _stop{false};
    std::atomic<int> _accepted{0};
    std::thread _thread;
};

// A loopback port with no listener (connections are refused).
int ClosedLoopbackPort();

// Makes a self-signed certificate for 127.0.0.1 and its key with
// `openssl req`; false when that failed.
bool MakeSelfSignedCertificate(const std::string& certFile, const std::string& keyFile);

// Holds server handlers until released (or until their bounded wait ends).
class Gate {
public:
    void Release();
    // True when released within maxSeconds.
    bool Wait(double maxSeconds = 10.0);
    bool Released();

private:
    std::mutex _m;
    std::condition_variable _cv;
    bool _open = false;
};

// Runs engine frames whose frame time follows the wall clock (so driven real
// time keeps pace with the network) until done() or maxSeconds of wall time.
bool PumpUntil(const std::function<bool()>& done, double maxSeconds = 30.0);

// Runs frames of dt until done() or until `frames` frames ran; a short sleep
// between frames lets other threads move.
bool PumpFrames(const std::function<bool()>& done, int frames, float dt);

}  // namespace lmtest
