#pragma once
// The window's events for a frame loop that sleeps between frames, read
// from the window system only when it may have sent something.
//
// Under X11 the wait for the next frame (FrameWait, with the descriptors it
// watches besides) watches the connection to the X server: when data arrives
// (or a signal), SDL reads it at once into its queue (SDL_PumpEvents), and
// the frame takes the events from the queue as SDL_PollEvent would. A frame
// also reads the window system itself while the screen is busy (for half a
// second after anything was drawn or received, when replies may have brought
// events along) and once a second for SDL's own upkeep; an idle frame
// otherwise asks the window system nothing, and looks into SDL's queue only
// when something was queued since it was last found empty (an event watch
// counts them, whichever thread queues). With other video drivers every
// frame reads, as SDL_PollEvent does.
//
//   engine::input::WindowEvents events(window);
//   engine::FramePacer pacer(60, {now, [&](auto at) { events.WaitUntil(at); }});
//   while (events.Poll(e)) ...; RunFrame(); if (drew) events.Busy(); pacer.FrameDone();

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>

namespace engine::input {

class WindowEvents {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    explicit WindowEvents(SDL_Window* window);
    ~WindowEvents();
    WindowEvents(const WindowEvents&) = delete;
    WindowEvents& operator=(const WindowEvents&) = delete;

    // The next event of this frame; false when there are no more.
    bool Poll(SDL_Event& e);
    // Something was drawn: the window system is read on the next frames.
    void Busy();
    // Sleeps until `at`, reading what the window system sends meanwhile and
    // noting FrameWait's watched descriptors.
    void WaitUntil(TimePoint at);
    // A rest of the loop while nothing has anything to do: sleeps until `at`
    // (TimePoint::max(): no time) and returns false, or returns true as soon
    // as the next frame has something to see: an event in SDL's queue, a
    // watched descriptor readable, an action posted to the main thread, a
    // signal, or `moved()` (asked after each of SDL's upkeep reads, once a
    // second) saying the work's times have moved.
    bool RestUntil(TimePoint at, const std::function<bool()>& moved);

    // Times the window system was read (tests, measurements).
    std::uint64_t Reads() const { return _reads; }

private:
    void Read();

    int _fd = -1;                // the X connection, -1 without one
    const void* _display = nullptr;
    bool _readThisFrame = false;  // Poll already read for this frame
    bool _arrived = false;        // data or a signal came during the wait
    TimePoint _busyUntil{};
    TimePoint _lastRead{};
    std::uint64_t _reads = 0;
    // Events that entered SDL's queue (counted by an event watch), and the
    // count when the queue was last found empty.
    std::atomic<std::uint64_t> _pushed{0};
    std::uint64_t _emptyAt = ~std::uint64_t{0};
    std::uint64_t _wakeWatch = 0;  // the main-thread queue's wake descriptor, watched once a rest needs it
};

}  // namespace engine::input
