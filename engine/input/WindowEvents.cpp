#include "engine/input/WindowEvents.h"

#include <SDL_syswm.h>
#include <poll.h>
#include <time.h>

#include "engine/core/FramePacer.h"

namespace engine::input {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kBusyTime = std::chrono::milliseconds(500);
constexpr auto kUpkeep = std::chrono::seconds(1);

}  // namespace

WindowEvents::WindowEvents(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 && info.info.x11.display) {
        _display = info.info.x11.display;
        _fd = ConnectionNumber(info.info.x11.display);
    }
    Busy();
}

void WindowEvents::Busy() { _busyUntil = Clock::now() + kBusyTime; }

void WindowEvents::Read() {
    SDL_PumpEvents();
    _lastRead = Clock::now();
    ++_reads;
}

bool WindowEvents::Poll(SDL_Event& e) {
    if (!_readThisFrame) {
        _readThisFrame = true;
        const TimePoint now = Clock::now();
        // Events Xlib has already taken off the connection wait in its queue.
        const bool queued = _display && QLength(static_cast<Display*>(const_cast<void*>(_display))) > 0;
        if (_fd < 0 || _arrived || queued || now < _busyUntil || now - _lastRead >= kUpkeep) Read();
        _arrived = false;
    }
    if (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        Busy();
        return true;
    }
    _readThisFrame = false;  // the next call starts the next frame
    return false;
}

void WindowEvents::WaitUntil(TimePoint at) {
    if (_fd < 0) {
        FramePacer::SleepUntil(at);
        return;
    }
    for (int woken = 0;;) {
        const TimePoint now = Clock::now();
        if (now >= at) return;
        pollfd p{_fd, POLLIN, 0};
        const timespec left = FramePacer::ToTimespec(at - now);
        const int n = ppoll(&p, 1, &left, nullptr);
        if (n == 0) return;
        // Data or a signal (SDL turns a termination signal into a quit event
        // when it reads): into SDL's queue now, for the next frame.
        _arrived = true;
        Read();
        // Readable again at once: what is there is not for SDL; sleep it out.
        if (n > 0 && ++woken > 2) {
            FramePacer::SleepUntil(at);
            return;
        }
    }
}

}  // namespace engine::input
