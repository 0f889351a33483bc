#pragma once
// The device's vibrator. Amplitudes are on the phone's scale of 1 to 255, and
// -1 asks for the device's default strength. The desktop has no vibrator: its
// form does nothing but keep a record of what was asked (the last 64 calls)
// and write a debug log line.

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace engine::native {

struct VibrationCall {
    enum class Kind { OneShot, Waveform, Cancel };
    Kind kind = Kind::OneShot;
    std::int64_t milliseconds = 0;        // one-shot
    int amplitude = -1;                   // one-shot
    std::vector<std::int64_t> timings;    // waveform: alternating off and on times
    std::vector<int> amplitudes;          // waveform: one per timing, or none
    int repeat = -1;                      // waveform: index to repeat from, -1 for none
    bool operator==(const VibrationCall&) const = default;
};

class IVibrator {
public:
    virtual ~IVibrator() = default;
    virtual bool HasVibrator() const = 0;
    virtual bool HasAmplitudeControl() const = 0;
    virtual void Vibrate(std::int64_t milliseconds, int amplitude = -1) = 0;
    virtual void Waveform(const std::vector<std::int64_t>& timings, const std::vector<int>& amplitudes,
                          int repeat) = 0;
    virtual void Cancel() = 0;
};

IVibrator& Vibrator();
void SetVibrator(std::shared_ptr<IVibrator> vibrator);

class DesktopVibrator : public IVibrator {
public:
    static constexpr std::size_t kKept = 64;
    bool HasVibrator() const override { return false; }
    bool HasAmplitudeControl() const override { return false; }
    void Vibrate(std::int64_t milliseconds, int amplitude = -1) override;
    void Waveform(const std::vector<std::int64_t>& timings, const std::vector<int>& amplitudes, int repeat) override;
    void Cancel() override;

    const std::deque<VibrationCall>& Recent() const { return _recent; }

private:
    void Keep(VibrationCall call);
    std::deque<VibrationCall> _recent;
};

}  // namespace engine::native
