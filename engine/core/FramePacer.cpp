#include "engine/core/FramePacer.h"

#include <time.h>

#include <algorithm>
#include <cerrno>

namespace engine {

FramePacer::Source FramePacer::System() { return {[] { return std::chrono::steady_clock::now(); }, SleepUntil, {}}; }

timespec FramePacer::ToTimespec(Duration d) {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(d).count();
    return {static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
}

void FramePacer::SleepUntil(TimePoint at) {
    // steady_clock is CLOCK_MONOTONIC; an absolute wait does not drift.
    const timespec ts = ToTimespec(at.time_since_epoch());
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}

FramePacer::FramePacer(double framesPerSecond, Source source)
    : _source(std::move(source)),
      _period(std::chrono::duration_cast<Duration>(
          std::chrono::duration<double>(1.0 / std::clamp(framesPerSecond, 1.0, 1000.0)))) {}

std::int64_t FramePacer::FrameDone(bool pacedByDisplay, TimePoint restUntil) {
    const TimePoint now = _source.now();
    if (pacedByDisplay || !_started) {
        // The schedule starts from now: the next frame is due one period on,
        // or at once when the display has just paced this one.
        _started = true;
        _next = now;
        if (pacedByDisplay) return 0;
    }
    _next += _period;
    if (_next + _period <= now) _next = now;  // more than a period behind: a fresh schedule
    if (_next <= now) return 0;
    ++_waits;
    if (!_source.restUntil || restUntil <= _next) {
        _source.sleepUntil(_next);
        return 0;
    }
    // The first frame time at or after restUntil.
    TimePoint target = TimePoint::max();
    if (restUntil != TimePoint::max()) {
        const auto periods = (restUntil - _next + _period - Duration(1)) / _period;
        target = _next + periods * _period;
    }
    if (!_source.restUntil(target) && target != TimePoint::max()) {
        const std::int64_t left = (target - _next) / _period;
        _next = target;
        return left;
    }
    // Woken: the frames due up to now are left out; the next comes on time.
    const TimePoint woken = _source.now();
    std::int64_t left = 0;
    if (woken >= _next) {
        left = (woken - _next) / _period + 1;
        _next += left * _period;
    }
    _source.sleepUntil(_next);
    return left;
}

}  // namespace engine
