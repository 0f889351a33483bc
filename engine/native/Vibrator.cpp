/*
 * Holds the process's vibrator and implements the desktop form, whose three actions each build a
 * VibrationCall and pass it to Keep.
 */
#include "engine/native/Vibrator.h"

#include "engine/core/Log.h"

namespace engine::native {
namespace {
std::shared_ptr<IVibrator>& Current() {
    static std::shared_ptr<IVibrator> v = std::make_shared<DesktopVibrator>();
    return v;
}
}  // namespace

IVibrator& Vibrator() { return *Current(); }
void SetVibrator(std::shared_ptr<IVibrator> vibrator) {
    Current() = vibrator ? std::move(vibrator) : std::make_shared<DesktopVibrator>();
}

// Oldest calls go first: the 65th call pushes out the first, so Recent runs from oldest to newest.
void DesktopVibrator::Keep(VibrationCall call) {
    _recent.push_back(std::move(call));
    while (_recent.size() > kKept) _recent.pop_front();
}

void DesktopVibrator::Vibrate(std::int64_t milliseconds, int amplitude) {
    Log::Debug("[Vibrator] {} ms at amplitude {} (no vibrator on the desktop)", milliseconds, amplitude);
    VibrationCall c;
    c.milliseconds = milliseconds;
    c.amplitude = amplitude;
    Keep(std::move(c));
}

void DesktopVibrator::Waveform(const std::vector<std::int64_t>& timings, const std::vector<int>& amplitudes,
                               int repeat) {
    Log::Debug("[Vibrator] waveform of {} steps, repeat {} (no vibrator on the desktop)", timings.size(), repeat);
    // Fields of the other kinds keep their defaults, so records of equal calls compare equal.
    VibrationCall c;
    c.kind = VibrationCall::Kind::Waveform;
    c.timings = timings;
    c.amplitudes = amplitudes;
    c.repeat = repeat;
    Keep(std::move(c));
}

// A cancel is recorded as an entry of its own; the calls before it stay in the record.
void DesktopVibrator::Cancel() {
    VibrationCall c;
    c.kind = VibrationCall::Kind::Cancel;
    Keep(std::move(c));
}

}  // namespace engine::native
