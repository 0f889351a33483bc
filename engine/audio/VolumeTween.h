#pragma once
// A ready-made volume tween for audio sources: a linear change of a volume
// over a number of seconds, stepped once per frame in the frame loop's tween
// phase on scaled frame time (or unscaled). The start value is read when the
// tween takes its first step, as tweens do. Kill() stops it where it is;
// Kill(true) jumps to the end and completes it.

#include <functional>
#include <memory>

#include "engine/core/Weak.h"

namespace engine::audio {

class AudioSource;

class VolumeTween {
public:
    // The source's volume from its value at the first step to `to`.
    static std::shared_ptr<VolumeTween> Fade(AudioSource& source, float to, float seconds);
    // A value from `from` to `to`, written through `set` at every step (several sources at once).
    static std::shared_ptr<VolumeTween> Custom(std::function<float()> from, float to, float seconds,
                                               std::function<void(float)> set);

    VolumeTween& OnStart(std::function<void()> action);
    VolumeTween& OnComplete(std::function<void()> action);
    VolumeTween& SetUnscaled(bool unscaled);

    void Kill(bool complete = false);
    bool IsActive() const { return !_killed && !_completed; }
    bool IsComplete() const { return _completed; }
    float Duration() const { return _duration; }
    float Elapsed() const { return _elapsed; }

    // Steps every running tween (the frame loop's tween phase calls it).
    static void StepAll();
    static void KillAll();

    VolumeTween(std::function<float()> from, float to, float seconds, std::function<void(float)> set);

private:
    void Step(float dt);
    void Complete();

    std::function<float()> _from;
    std::function<void(float)> _set;
    std::function<void()> _onStart, _onComplete;
    float _start = 0.0f, _to = 0.0f, _duration = 0.0f, _elapsed = 0.0f;
    bool _started = false, _completed = false, _killed = false, _unscaled = false;
};

}  // namespace engine::audio
