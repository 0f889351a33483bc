#pragma once
// The tweening facade: makes tweens and sequences, advances them once per
// frame and kills them by target or id.
//
// The frame loop drives it through a hook in FramePhase::Tweens, added by
// Install(); making a tween installs it as well.
//
//   auto fade = Tweens::To<float>([&] { return alpha; }, [&](float v) { alpha = v; }, 1.0f, 0.3f)
//                   .SetEase(Ease::InQuad).SetTarget(component);
//   auto seq = Tweens::NewSequence();
//   seq.Append(fade).AppendInterval(0.5f).AppendCallback([] { ... }).SetLoops(2, LoopType::Yoyo);
//   Tweens::Kill(component);  // every top-level tween keyed by it
//
// Ready-made tweens of a component's values are thin functions over To(),
// with the component as the target; those of canvas values are in
// CanvasShortcuts.h (engine::tween::DOFade, DOAnchorPos, ...):
//
//   Tweener<float> DOFade(CanvasGroup* g, float to, float d) {
//       return Tweens::To<float>([g] { return g->alpha(); }, [g](float v) { g->SetAlpha(v); }, to, d)
//           .SetTarget(g);
//   }

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenValue.h"
#include "engine/tween/Tweener.h"

namespace engine {

// How a rotation tween of an angle in degrees reaches its end angle.
enum class RotateMode {
    Shortest,   // the end angle by the shorter way round (at most 180 degrees)
    Beyond360,  // the end angle as given: 0 to 720 turns twice
    Relative,   // by the given angle from the start angle; with incremental loops it keeps turning
};

class Tweens {
public:
    // Adds the per-frame update to the frame loop; does nothing when done already.
    static void Install();
    // Kills every tween without callbacks and takes the update off the frame loop.
    static void Uninstall();
    // Advances every top-level tween by the frame's time (scaled or real, per
    // tween). Tweens made in the current frame wait for the next one.
    static void Update();

    // A value tween from the value the getter gives at start to `end`.
    template <typename T>
    static Tweener<T> To(std::type_identity_t<std::function<T()>> getter,
                         std::type_identity_t<std::function<void(T)>> setter, T end, float duration) {
        auto core = detail::CorePtr<detail::ValueCore<T>>::Make();
        core->getter = std::move(getter);
        core->setter = std::move(setter);
        core->endSetting = end;
        core->duration = std::max(0.0, static_cast<double>(duration));
        detail::RegisterTween(core);
        return Tweener<T>(std::move(core));
    }

    // One float written to several places, read from one.
    static Tweener<float> ToAll(std::function<float()> getter, std::vector<std::function<void(float)>> setters,
                                float end, float duration);

    // A float from `from` to `to`, handed to `onValue`.
    static Tweener<float> Float(float from, float to, float duration, std::function<void(float)> onValue);

    // Through `points`, starting from the value the getter gives at start.
    template <typename T>
    static Tween Path(std::type_identity_t<std::function<T()>> getter,
                      std::type_identity_t<std::function<void(T)>> setter, std::vector<T> points, float duration,
                      int resolution = 10) {
        auto core = detail::CorePtr<detail::PathCore<T>>::Make();
        core->getter = std::move(getter);
        core->setter = std::move(setter);
        core->waypoints = std::move(points);
        core->resolution = std::max(1, resolution);
        core->duration = std::max(0.0, static_cast<double>(duration));
        detail::RegisterTween(core);
        return Tween(std::move(core));
    }

    // An angle in degrees (a z rotation) turned to `angle`, or by it.
    static Tweener<float> Rotate(std::function<float()> getter, std::function<void(float)> setter, float angle,
                                 float duration, RotateMode mode = RotateMode::Shortest);

    static Sequence NewSequence();
    // Runs `fn` after `delay` seconds (a sequence of an interval and a callback).
    static Sequence DelayedCall(float delay, std::function<void()> fn);

    // Kill the top-level tweens keyed by a target or an id; with complete they
    // are completed first (with callbacks). Returns how many were stopped.
    static int Kill(const Object* target, bool complete = false);
    static int Kill(const Component* target, bool complete = false);
    static int Kill(std::string_view id, bool complete = false);
    static void KillAll(bool complete = false);

    // Top-level tweens playing or waiting to play.
    static std::size_t ActiveCount();
};

}  // namespace engine
