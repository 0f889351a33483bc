/*
 * Runs linear value changes from a shared list that the frame loop steps. Fade and Custom build a
 * tween and put it on the list; StepAll advances each listed tween and then drops those that were
 * killed or completed. A tween reads its start value at its first step, writes through its setter,
 * and ends in Complete, which is also where Kill(true) leads.
 */
#include "engine/audio/VolumeTween.h"

#include <algorithm>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/App.h"
#include "engine/core/Time.h"

namespace engine::audio {
namespace {
struct Running {
    std::vector<std::shared_ptr<VolumeTween>> tweens;
    bool hooked = false;
};
Running& R() {
    static Running r;
    return r;
}
void Track(const std::shared_ptr<VolumeTween>& t) {
    // The hook is added once, with the first tween, and stays for later ones.
    if (!R().hooked) {
        R().hooked = true;
        App::AddHook(FramePhase::Tweens, [] { VolumeTween::StepAll(); },
                     [] { return R().tweens.empty() ? App::kNever : -App::kNever; });
    }
    // The list shares ownership, so a tween runs on even if the caller drops its pointer.
    R().tweens.push_back(t);
}
}  // namespace

VolumeTween::VolumeTween(std::function<float()> from, float to, float seconds, std::function<void(float)> set)
    : _from(std::move(from)), _set(std::move(set)), _to(to), _duration(std::max(0.0f, seconds)) {}

std::shared_ptr<VolumeTween> VolumeTween::Fade(AudioSource& source, float to, float seconds) {
    // A weak reference lets the source be destroyed in mid-fade; the writes are then skipped and
    // the tween still runs to its end.
    Weak<AudioSource> target(&source);
    auto t = std::make_shared<VolumeTween>(
        [target] { return target ? target->Volume() : 0.0f; }, to, seconds, [target](float v) {
            if (auto* s = target.Get()) s->SetVolume(v);
        });
    Track(t);
    return t;
}

std::shared_ptr<VolumeTween> VolumeTween::Custom(std::function<float()> from, float to, float seconds,
                                                 std::function<void(float)> set) {
    auto t = std::make_shared<VolumeTween>(std::move(from), to, seconds, std::move(set));
    Track(t);
    return t;
}

VolumeTween& VolumeTween::OnStart(std::function<void()> action) {
    _onStart = std::move(action);
    return *this;
}
VolumeTween& VolumeTween::OnComplete(std::function<void()> action) {
    _onComplete = std::move(action);
    return *this;
}
VolumeTween& VolumeTween::SetUnscaled(bool unscaled) {
    _unscaled = unscaled;
    return *this;
}

void VolumeTween::Kill(bool complete) {
    if (!IsActive()) return;
    if (complete) {
        // A tween completed before its first step still reads its start value, but its start
        // action is not run.
        if (!_started) {
            _started = true;
            _start = _from ? _from() : 0.0f;
        }
        Complete();
    } else {
        _killed = true;
    }
}

void VolumeTween::Complete() {
    _elapsed = _duration;
    if (_set) _set(_to);
    // Set before the callback, so a Kill from inside it returns at once.
    _completed = true;
    if (auto done = std::move(_onComplete)) done();
}

void VolumeTween::Step(float dt) {
    if (!IsActive()) return;
    if (!_started) {
        _started = true;
        _start = _from ? _from() : 0.0f;
        if (auto start = std::move(_onStart)) start();
        // The start action may have killed the tween.
        if (!IsActive()) return;
    }
    _elapsed += dt;
    // A duration of 0 completes here and never reaches the division below.
    if (_elapsed >= _duration) {
        Complete();
        return;
    }
    // From 1 to 0 over 2 s, the value after 0.5 s is 0.75.
    if (_set) _set(_start + (_to - _start) * (_elapsed / _duration));
}

void VolumeTween::StepAll() {
    auto running = R().tweens;  // tweens made during a step take their first step next frame
    // Walking the copy keeps the loop valid when a callback adds tweens or calls KillAll.
    for (auto& t : running) t->Step(t->_unscaled ? Time::unscaledDeltaTime() : Time::deltaTime());
    std::erase_if(R().tweens, [](const std::shared_ptr<VolumeTween>& t) { return !t->IsActive(); });
}

void VolumeTween::KillAll() {
    // No complete actions run, and end values are not written.
    for (auto& t : R().tweens) t->_killed = true;
    R().tweens.clear();
}

}  // namespace engine::audio
