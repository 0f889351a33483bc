#include "engine/input/WindowEvents.h"

#include <SDL_syswm.h>

#include "engine/core/FrameWait.h"
#include "engine/core/MainThreadQueue.h"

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

WindowEvents::~WindowEvents() {
    SDL_DelEventWatch(CountPushed, &_pushed);
    if (_wakeWatch) FrameWait::Unwatch(_wakeWatch);
}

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

bool WindowEvents::RestUntil(TimePoint at, const std::function<bool()>& moved) {
    const int wake = MainThreadQueue::BeginRest();
    struct EndRest {
        ~EndRest() { MainThreadQueue::EndRest(); }
    } end;
    // Without a wake descriptor a post could not end the rest; without the X
    // connection input could not.
    if (wake < 0 || _fd < 0) return true;
    if (!_wakeWatch) _wakeWatch = FrameWait::Watch(wake);
    FrameWait::MayBeReadable(_wakeWatch);  // a wake seen earlier was taken
    if (!MainThreadQueue::Empty() || _pushed.load(std::memory_order_relaxed) != _emptyAt) return true;
    for (int woken = 0;;) {
        const TimePoint upkeep = _lastRead + kUpkeep;
        const TimePoint step = std::min(at, upkeep);
        switch (FrameWait::Until(step, _fd)) {
            case FrameWait::Woken::Time:
                if (step == at) return false;
                Read();  // SDL's own upkeep
                if (_pushed.load(std::memory_order_relaxed) != _emptyAt || moved()) return true;
                continue;
            case FrameWait::Woken::Watched: return true;
            case FrameWait::Woken::Signal:
                Read();  // SDL makes a termination signal a quit event
                return true;
            case FrameWait::Woken::Window:
                _arrived = true;
                Read();
                if (_pushed.load(std::memory_order_relaxed) != _emptyAt) return true;
                // Readable again and again with nothing for SDL: back to frames.
                if (++woken > 2) return true;
                continue;
        }
    }
}

}  // namespace engine::input
