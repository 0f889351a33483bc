/*
 * Holds two separate clocks: the frame time, moved by BeginFrame and SkipFrames, and the wall
 * clock, read from the system or frozen. Each keeps its state in a function-local static. The wall
 * clock takes a mutex around its state, while the frame time has no lock. Driven mode replaces the
 * steady clock with a sum that grows by frame times and AdvanceRealtime.
 */
#include "engine/core/Time.h"

#include <cmath>
#include <ctime>
#include <mutex>

namespace engine {
namespace {
struct TimeState {
    float delta = 0.0f;
    float unscaledDelta = 0.0f;
    float scale = 1.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    std::int64_t frames = 0;
    bool driven = false;
    double drivenReal = 0.0;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};
TimeState& T() {
    static TimeState t;
    return t;
}

struct ClockState {
    std::mutex m;
    bool fixed = false;
    Clock::TimePoint fixedAt{};
    std::chrono::system_clock::duration shift{};
};
ClockState& C() {
    static ClockState c;
    return c;
}
}  // namespace

float Time::deltaTime() { return T().delta; }
float Time::unscaledDeltaTime() { return T().unscaledDelta; }
float Time::timeScale() { return T().scale; }
void Time::SetTimeScale(float scale) { T().scale = scale < 0.0f ? 0.0f : scale; }
double Time::time() { return T().time; }
double Time::unscaledTime() { return T().unscaledTime; }
std::int64_t Time::frameCount() { return T().frames; }

double Time::realtimeSinceStartup() {
    if (T().driven) return T().drivenReal;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - T().start).count();
}

// Turns a reading back into an instant by adding it to the same start that realtimeSinceStartup
// subtracts.
std::chrono::steady_clock::time_point Time::SteadyAt(double realtime) {
    return T().start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                           std::chrono::duration<double>(realtime));
}

void Time::BeginFrame(float unscaledDelta) {
    auto& t = T();
    if (unscaledDelta < 0.0f) unscaledDelta = 0.0f;
    t.unscaledDelta = unscaledDelta;
    // The scale is applied here, so a SetTimeScale call in mid-frame first shows in the next
    // frame's deltaTime.
    t.delta = unscaledDelta * t.scale;
    t.time += t.delta;
    t.unscaledTime += unscaledDelta;
    if (t.driven) t.drivenReal += unscaledDelta;
    ++t.frames;
}

void Time::SkipFrames(std::int64_t frames, float unscaledDelta) {
    if (frames <= 0 || unscaledDelta <= 0.0f) return;
    auto& t = T();
    // Four frames of 0.25 s at scale 0.5 make a span of 1.0: time grows by 0.5 and unscaledTime by
    // 1.0.
    const double span = static_cast<double>(frames) * unscaledDelta;
    t.time += span * t.scale;
    t.unscaledTime += span;
    if (t.driven) t.drivenReal += span;
    t.frames += frames;
}

// Switching on carries the real time over, rounded down: 2.3 s becomes 2355/1024, about 2.2998.
// Switching on again while driven leaves the sum alone.
void Time::SetDriven(bool driven) {
    // Start on a whole multiple of 1/1024 s, so driven frame times that are
    // binary fractions (0.25, 0.5) add up exactly.
    if (driven && !T().driven) T().drivenReal = std::floor(realtimeSinceStartup() * 1024.0) / 1024.0;
    T().driven = driven;
}
bool Time::Driven() { return T().driven; }
void Time::AdvanceRealtime(double seconds) {
    if (T().driven && seconds > 0) T().drivenReal += seconds;
}
void Time::Reset() {
    const bool driven = T().driven;
    // The new state also takes a new start instant, so real time begins again near zero, and the
    // driven sum at exactly zero.
    T() = TimeState{};
    T().driven = driven;
}

Clock::TimePoint Clock::UtcNow() {
    auto& c = C();
    std::lock_guard lock(c.m);
    // The shift counts in both modes, so a frozen clock still moves when Advance is called.
    if (c.fixed) return c.fixedAt + c.shift;
    return std::chrono::system_clock::now() + c.shift;
}

std::int64_t Clock::UtcOffsetSeconds(TimePoint at) {
    std::time_t tt = std::chrono::system_clock::to_time_t(at);
    std::tm local{};
    localtime_r(&tt, &local);
    // The offset is positive east of UTC and includes daylight saving time: 7200 for a zone two
    // hours ahead.
    return static_cast<std::int64_t>(local.tm_gmtoff);
}

Clock::TimePoint Clock::LocalNow() { return ToLocal(UtcNow()); }

// The offset is baked into the returned time point. Passing that result to ToLocal again would add
// it twice.
Clock::TimePoint Clock::ToLocal(TimePoint utc) { return utc + std::chrono::seconds(UtcOffsetSeconds(utc)); }

void Clock::SetFixed(TimePoint at) {
    auto& c = C();
    std::lock_guard lock(c.m);
    c.fixed = true;
    c.fixedAt = at;
    // Dropping earlier shifts makes UtcNow return exactly the given point until the next Advance.
    c.shift = {};
}
void Clock::Advance(std::chrono::milliseconds by) {
    auto& c = C();
    std::lock_guard lock(c.m);
    c.shift += std::chrono::duration_cast<std::chrono::system_clock::duration>(by);
}
void Clock::Advance(double seconds) {
    auto& c = C();
    std::lock_guard lock(c.m);
    c.shift += std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(seconds));
}
void Clock::UseSystem() {
    auto& c = C();
    std::lock_guard lock(c.m);
    c.fixed = false;
    // Shifts made while frozen must not carry over to the system time.
    c.shift = {};
}
bool Clock::IsFixed() {
    auto& c = C();
    std::lock_guard lock(c.m);
    return c.fixed;
}

}  // namespace engine
