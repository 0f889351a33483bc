/*
 * Waits between frames with one ppoll over the window's descriptor and the watched ones, keeping a
 * note of what each watched one showed. Until writes these notes; MayBeReadable uses them up. Both
 * work on one shared state without a lock.
 */
#include "engine/core/FrameWait.h"

#include <poll.h>

#include <algorithm>
#include <vector>

#include "engine/core/FramePacer.h"

namespace engine {
namespace {
enum class Seen : std::uint8_t { Unknown, Quiet, Ready };
struct Watched {
    FrameWait::Id id;
    int fd;
    Seen seen;
};
struct State {
    std::vector<Watched> watched;
    std::vector<pollfd> fds;  // kept between waits: no allocation per frame
    FrameWait::Id next = 0;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

FrameWait::Id FrameWait::Watch(int fd) {
    const Id id = ++S().next;
    S().watched.push_back({id, fd, Seen::Unknown});
    return id;
}

void FrameWait::Unwatch(Id id) {
    std::erase_if(S().watched, [id](const Watched& w) { return w.id == id; });
}

bool FrameWait::MayBeReadable(Id id) {
    for (Watched& w : S().watched) {
        if (w.id != id) continue;
        const bool quiet = w.seen == Seen::Quiet;
        // Asking spends the note, so a second ask before the next wait answers true.
        w.seen = Seen::Unknown;
        return !quiet;
    }
    return true;
}

FrameWait::Woken FrameWait::Until(TimePoint at, int windowFd) {
    State& s = S();
    s.fds.clear();
    if (windowFd >= 0) s.fds.push_back({windowFd, POLLIN, 0});
    // Index of the first watched entry: 1 when slot 0 holds the window, 0 without one.
    const std::size_t first = s.fds.size();
    for (const Watched& w : s.watched)
        if (w.seen != Seen::Ready) s.fds.push_back({w.fd, POLLIN, 0});
    if (s.fds.empty()) {
        FramePacer::SleepUntil(at);
        return Woken::Time;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now >= at) return Woken::Time;
    const timespec left = FramePacer::ToTimespec(at - now);
    const int n = ppoll(s.fds.data(), s.fds.size(), &left, nullptr);
    // What each watched descriptor showed when the wait ended; after a
    // signal nothing is known.
    std::size_t k = first;
    // Same order and same skip as the fill above, so k stays on the matching pollfd; if the two
    // loops differed, a descriptor would get another's result.
    for (Watched& w : s.watched) {
        if (w.seen == Seen::Ready) continue;
        w.seen = n < 0 ? Seen::Unknown : (s.fds[k].revents != 0 ? Seen::Ready : Seen::Quiet);
        ++k;
    }
    if (n < 0) return Woken::Signal;
    if (n == 0) return Woken::Time;
    // The window wins when both kinds are ready.
    return first > 0 && s.fds[0].revents != 0 ? Woken::Window : Woken::Watched;
}

}  // namespace engine
