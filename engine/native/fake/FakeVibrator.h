#pragma once
// Test stand-in for the vibrator: a vibrator with amplitude control unless
// the test says otherwise, recording every call in order.

#include <vector>

#include "engine/native/Vibrator.h"

namespace engine::native {

class FakeVibrator : public IVibrator {
public:
    bool hasVibrator = true;
    bool hasAmplitudeControl = true;
    std::vector<VibrationCall> calls;

    bool HasVibrator() const override { return hasVibrator; }
    bool HasAmplitudeControl() const override { return hasAmplitudeControl; }
    void Vibrate(std::int64_t milliseconds, int amplitude = -1) override {
        VibrationCall c;
        c.milliseconds = milliseconds;
        c.amplitude = amplitude;
        calls.push_back(std::move(c));
    }
    void Waveform(const std::vector<std::int64_t>& timings, const std::vector<int>& amplitudes, int repeat) override {
        VibrationCall c;
        c.kind = VibrationCall::Kind::Waveform;
        c.timings = timings;
        c.amplitudes = amplitudes;
        c.repeat = repeat;
        calls.push_back(std::move(c));
    }
    void Cancel() override {
        VibrationCall c;
        c.kind = VibrationCall::Kind::Cancel;
        calls.push_back(std::move(c));
    }
};

}  // namespace engine::native
