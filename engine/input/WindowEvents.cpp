#include "engine/input/WindowEvents.h"

#include <SDL_syswm.h>

#include "engine/core/FrameWait.h"

namespace engine::input {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kBusyTime = std::chrono::milliseconds(500);
constexpr auto kUpkeep = std::chrono::seconds(1);

// Every event SDL queues passes its event watches first.
int CountPushed(void* pushed, SDL_Event*) {
    static_cast<std::atomic<std::uint64_t>*>(pushed)->fetch_add(1, std::memory_order_relaxed);
    return 0;
}

}  // namespace

WindowEvents::WindowEvents(SDL_Window* window) {
    SDL_AddEventWatch(CountPushed, &_pushed);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 && info.info.x11.display) {
        _display = info.info.x11.display;
        _fd = ConnectionNumber(info.info.x11.display);
    }
    Busy();
}

WindowEvents::~WindowEvents() { SDL_DelEventWatch(CountPushed, &_pushed); }

void WindowEvents::Busy() { _busyUntil = Clock::now() + kBusyTime; }

void WindowEvents::Read() {
    SDL_PumpEvents();
    _lastRead = Clock::now();
    ++_reads;
}

bool WindowEvents::Poll(SDL_Event& e) {
    const std::uint64_t reads = _reads;
    if (!_readThisFrame) {
        _readThisFrame = true;
        const TimePoint now = Clock::now();
        // Events Xlib has already taken off the connection wait in its queue.
        const bool queued = _display && QLength(static_cast<Display*>(const_cast<void*>(_display))) > 0;
        if (_fd < 0 || _arrived || queued || now < _busyUntil || now - _lastRead >= kUpkeep) Read();
        _arrived = false;
    }
    // Nothing read and nothing queued since SDL's queue was found empty: it still is.
    const std::uint64_t pushed = _pushed.load(std::memory_order_relaxed);
    if (reads == _reads && pushed == _emptyAt) {
        _readThisFrame = false;
        return false;
    }
    if (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        Busy();
        return true;
    }
    _emptyAt = pushed;
    _readThisFrame = false;  // the next call starts the next frame
    return false;
}

void WindowEvents::WaitUntil(TimePoint at) {
    for (int woken = 0;;) {
        // Readable again at once: what is there is not for SDL; the rest of
        // the wait leaves the connection out.
        const int fd = woken > 2 ? -1 : _fd;
        switch (FrameWait::Until(at, fd)) {
            case FrameWait::Woken::Time: return;
            case FrameWait::Woken::Watched: continue;
            case FrameWait::Woken::Window: ++woken; break;
            case FrameWait::Woken::Signal: break;
        }
        // Data or a signal (SDL turns a termination signal into a quit event
        // when it reads): into SDL's queue now, for the next frame.
        _arrived = true;
        Read();
    }
}

}  // namespace engine::input
