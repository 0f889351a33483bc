#pragma once
// One running game per data folder. A windowed start listens on a Unix
// socket keyed on its data folder; a second windowed start on the same folder
// finds it, sends its link (or an empty line: bring the window up) and ends.
// The socket is <data>/instance.sock, or, when that path is too long for a
// socket, $XDG_RUNTIME_DIR/lettermaze-<hash of the folder>.sock; with neither
// there is no socket (logged) and the game runs alone.
//
// The listener takes one line of at most DeepLinks::kMaxLinkBytes from each
// peer of the same user (SO_PEERCRED; others are refused) and hands it to
// DeepLinks::Deliver. A socket file left by a game that ended without
// removing it is replaced; a path that holds anything but a socket is left
// alone. Main thread only: the listener is read once per frame, unless the
// wait before the frame (FrameWait) saw nothing come.

#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/FrameWait.h"

namespace engine::native {

class InstanceSocket {
public:
    // Peers read at the same time; more wait in the listen queue.
    static constexpr std::size_t kMaxPeers = 8;
    // A peer that sends no whole line in this time is dropped.
    static constexpr double kPeerTimeoutSeconds = 2.0;

    enum class Outcome { Listening, Sent, Off };
    struct Claim {
        Outcome outcome = Outcome::Off;
        std::unique_ptr<InstanceSocket> socket;  // when Listening
    };

    // The socket's path for a data folder; empty when none fits.
    static std::string PathFor(const std::string& dataDir);
    // A windowed start on a data folder: listens, or hands `link` to the game
    // that listens already (Sent), or neither (Off).
    static Claim Start(const std::string& dataDir, const std::string& link);

    ~InstanceSocket();
    InstanceSocket(const InstanceSocket&) = delete;
    InstanceSocket& operator=(const InstanceSocket&) = delete;

    const std::string& Path() const { return _path; }
    // Accepts peers and reads their lines; run every frame by its hook.
    void Poll();

private:
    struct Peer {
        int fd = -1;
        std::string line;
        double since = 0;
    };

    InstanceSocket(int fd, std::string path);
    bool TakePeer(int fd);

    int _fd = -1;
    std::string _path;
    dev_t _device = 0;
    ino_t _inode = 0;
    std::vector<Peer> _peers;
    std::shared_ptr<const bool> _alive = std::make_shared<const bool>(true);
    App::HookId _hook = 0;
    FrameWait::Id _watch = 0;
};

}  // namespace engine::native
