/*
 * Maps a tween's progress from 0 to 1 onto an eased value. Most curves are written once in their
 * "in" form, and Out and InOut derive the other two from it by mirroring. EaseValue clamps the
 * progress and picks the curve.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {
constexpr float kHalfPi = std::numbers::pi_v<float> / 2.0f;
constexpr float kPi = std::numbers::pi_v<float>;

// In-out from an in curve: the first half runs it, the second mirrors it.
template <typename F>
float InOut(F in, float t) {
    // Needs in(0) = 0 and in(1) = 1, so the halves meet at 0.5. With Quad, t = 0.25 gives 0.125
    // and t = 0.75 gives 0.875.
    return t < 0.5f ? in(t * 2.0f) * 0.5f : 1.0f - in((1.0f - t) * 2.0f) * 0.5f;
}
// Runs the curve backwards and upside down: Quad at t = 0.25 gives 1 - 0.75 * 0.75 = 0.4375.
template <typename F>
float Out(F in, float t) {
    return 1.0f - in(1.0f - t);
}

float Quad(float t) { return t * t; }
float Cubic(float t) { return t * t * t; }
float Quart(float t) { return t * t * t * t; }
float Quint(float t) { return t * t * t * t * t; }
float Sine(float t) { return 1.0f - std::cos(t * kHalfPi); }
// The power alone would give 2^-10, about 0.001, at t = 0, so the start is set to exactly 0.
float Expo(float t) { return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f)); }
// The max keeps a rounding error from putting a negative number under the root.
float Circ(float t) { return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t)); }
// Negative until t passes kBackOvershoot / (kBackOvershoot + 1), then rises to 1; mirrored by Out,
// it goes above 1 instead.
float Back(float t) { return t * t * ((kBackOvershoot + 1.0f) * t - kBackOvershoot); }
// The in-out back curve overshoots further, as is usual for it.
float BackWide(float t) {
    constexpr float s = kBackOvershoot * 1.525f;
    return t * t * ((s + 1.0f) * t - s);
}
}  // namespace

float EaseValue(Ease ease, float t) {
    // Limits the input only; the back curves still return values outside 0 to 1.
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return Sine(t);
        case Ease::OutSine: return std::sin(t * kHalfPi);
        case Ease::InOutSine: return 0.5f * (1.0f - std::cos(kPi * t));
        case Ease::InQuad: return Quad(t);
        case Ease::OutQuad: return Out(Quad, t);
        case Ease::InOutQuad: return InOut(Quad, t);
        case Ease::InCubic: return Cubic(t);
        case Ease::OutCubic: return Out(Cubic, t);
        case Ease::InOutCubic: return InOut(Cubic, t);
        case Ease::InQuart: return Quart(t);
        case Ease::OutQuart: return Out(Quart, t);
        case Ease::InOutQuart: return InOut(Quart, t);
        case Ease::InQuint: return Quint(t);
        case Ease::OutQuint: return Out(Quint, t);
        case Ease::InOutQuint: return InOut(Quint, t);
        case Ease::InExpo: return Expo(t);
        case Ease::OutExpo: return t >= 1.0f ? 1.0f : Out(Expo, t);
        case Ease::InOutExpo:
            if (t <= 0.0f) return 0.0f;
            if (t >= 1.0f) return 1.0f;
            return InOut(Expo, t);
        case Ease::InCirc: return Circ(t);
        case Ease::OutCirc: return Out(Circ, t);
        case Ease::InOutCirc: return InOut(Circ, t);
        case Ease::InBack: return Back(t);
        case Ease::OutBack: return Out(Back, t);
        case Ease::InOutBack: return InOut(BackWide, t);
    }
    // Reached by an ease value that has no case, which then runs linearly.
    return t;
}

}  // namespace engine
