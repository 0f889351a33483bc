#pragma once
// Easing curves: progress in [0, 1] to eased progress (back curves leave the
// range for a moment, the others stay in it).

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
};

// What a value tween uses when no ease is set. Sequences run their own
// timeline linearly unless they are given an ease.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// How far the back curves overshoot.
inline constexpr float kBackOvershoot = 1.70158f;

// Eased progress at t; t is clamped to [0, 1].
float EaseValue(Ease ease, float t);

}  // namespace engine
