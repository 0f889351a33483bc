/*
 * Takes tweens from their first tick to their end and gives callers a handle to steer them. Tick()
 * drives a top-level tween through Lock(), its delay and GotoPosition(), which runs Startup()
 * once, then Render(), and reports the end; a child gets GotoPosition() from its sequence instead.
 * Finish() just sets flags and asks for a sweep, so running code checks RootFinished() after
 * calling out and backs away. A Complete() that arrives during an advance waits until the advance
 * is over.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweener.h"

namespace engine {

// ---- TweenTarget ----

TweenTarget::TweenTarget(Object* object) : _key(object), _object(object) {}
TweenTarget::TweenTarget(Component* component) : _key(component), _component(component) {}

// Each constructor fills one of the two weak handles, so either being alive is enough. A target
// made from a null pointer has no key and counts as unset.
bool TweenTarget::Alive() const {
    if (!_key) return true;
    return _object.Alive() || _component.Alive();
}

namespace detail {

// Exceptions end here, so a throwing callback is logged and its tween plays on; let through, they
// would reach Tick(), which stops the tween.
void InvokeCallback(const std::function<void()>& fn) {
    if (!fn) return;
    CallScope scope;
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error("[Tweens] callback failed: {}", e.what());
    } catch (...) {
        Log::Error("[Tweens] callback failed with an unknown exception");
    }
}

// ---- TweenCore ----

TweenCore::TweenCore() : createdFrame(Time::frameCount()) {}

// Two-second loops played three times give 6. Endless tweens give infinity, which is why callers
// test with isfinite before comparing positions.
double TweenCore::FullDuration() const {
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return CycleDuration() * static_cast<double>(loops);
}

TweenCore* TweenCore::Root() {
    TweenCore* c = this;
    while (c->parent) c = c->parent;
    return c;
}

// Kills are recorded on the top-level tween alone, so anything nested has to ask the root.
bool TweenCore::RootFinished() { return Root()->finished; }

std::pair<std::int64_t, double> TweenCore::Split(double p) const {
    const double d = CycleDuration();
    const double full = FullDuration();
    if (d <= 0.0) return {loops > 0 ? loops - 1 : 0, 0.0};
    // The very end belongs to the last loop: with three loops of 2 s, position 6 gives loop 2 at
    // local 2, not loop 3 at 0.
    if (std::isfinite(full) && p >= full) return {loops - 1, d};
    auto k = static_cast<std::int64_t>(std::floor(p / d));
    double local = p - static_cast<double>(k) * d;
    // A hair before a loop's end counts as the next loop's start, so 1.999995 in 2 s loops becomes
    // loop 1 at 0.
    if (d - local < kTimeEpsilon) {
        ++k;
        local = 0.0;
    }
    if (local < 0.0) local = 0.0;
    return {k, local};
}

float TweenCore::EasedAt(double p, std::int64_t* cycle) const {
    const double d = CycleDuration();
    auto [k, local] = Split(p);
    // A tween of no length shows its end value, or its start value when a yoyo has an even loop
    // count.
    double t = d > 0.0 ? local / d : 1.0;
    if (loopType == LoopType::Yoyo && (k % 2) == 1) t = 1.0 - t;
    if (cycle) *cycle = loopType == LoopType::Incremental ? k : 0;
    return EaseValue(ease, static_cast<float>(t));
}

void TweenCore::GotoPosition(double p, bool fire) {
    if (TargetLost()) {
        if (!parent) Finish(false);
        return;
    }
    const double full = FullDuration();
    // Snapping to both ends absorbs rounding in summed frame times, so the later tests against the
    // full duration can be exact.
    if (p < kTimeEpsilon) p = 0.0;
    if (std::isfinite(full) && p > full - kTimeEpsilon) p = full;
    if (!started) {
        started = true;
        Startup();
        if (fire && onStart) {
            InvokeCallback(onStart);
            // OnStart may have killed the tween or destroyed its target, so this is checked before
            // anything is written.
            if (RootFinished() || TargetLost()) return;
        }
    }
    const double from = position;
    position = p;
    Render(from, p, fire);
    if (RootFinished()) return;
    const bool end = std::isfinite(full) && p >= full;
    // atEnd makes OnComplete run once per arrival. Moving off the end clears it, so a child in a
    // looping sequence can report again.
    if (end && !atEnd) {
        atEnd = true;
        if (fire && onComplete) InvokeCallback(onComplete);
    } else if (!end) {
        atEnd = false;
    }
}

void TweenCore::Rewind() {
    position = 0.0;
    atEnd = false;
    // A tween that has not started has read no start value yet, so there is nothing to write back.
    if (started && !TargetLost()) Render(0.0, 0.0, false);
}

void TweenCore::Tick(double dt) {
    if (finished || parent) return;
    if (TargetLost()) {
        Finish(false);
        return;
    }
    if (!played) {
        played = true;
        // Comes before any duration is read, since a sequence fixes its length here.
        Lock();
    }
    if (elapsedDelay < delay) {
        elapsedDelay += dt;
        if (elapsedDelay < delay - kTimeEpsilon) return;
        // Time beyond the delay is played at once: with a 0.5 s delay, 0.48 s elapsed and a 0.05 s
        // frame, 0.03 s goes to the tween.
        dt = std::max(0.0, elapsedDelay - delay);
        elapsedDelay = delay;
    }
    const double full = FullDuration();
    inPass = true;
    try {
        // Rewind() is what lets a sequence repeat here, as it clears the flag that marks its
        // single pass as done.
        if (!std::isfinite(full) && CycleDuration() <= 0.0) {
            // An endless tween of no length plays one whole loop per frame.
            Rewind();
            GotoPosition(0.0, true);
        } else {
            GotoPosition(position + dt, true);
        }
    } catch (const std::exception& e) {
        Log::Error("[Tweens] a tween failed and was stopped: {}", e.what());
        Finish(false);
    } catch (...) {
        Log::Error("[Tweens] a tween failed with an unknown exception and was stopped");
        Finish(false);
    }
    inPass = false;
    if (finished) return;
    if (pendingComplete) {
        pendingComplete = false;
        Complete(pendingCompleteFire);
        return;
    }
    // Comes after OnComplete has run, so inside that callback a top-level tween still answers as
    // active.
    if (std::isfinite(full) && position >= full) Finish(true);
}

void TweenCore::Complete(bool fire) {
    if (finished || parent) return;
    if (inPass) {
        pendingComplete = true;
        pendingCompleteFire = fire;
        return;
    }
    if (!played) {
        played = true;
        Lock();
    }
    elapsedDelay = delay;
    if (loops < 0) {
        // An endless tween ends with its current loop.
        const std::int64_t current = CycleDuration() > 0.0 ? Split(position).first : 0;
        // Turns the endless count into a finite one: at position 5 with 2 s loops the current loop
        // is 2, so loops becomes 3 and the tween ends at 6.
        loops = static_cast<int>(std::min<std::int64_t>(current + 1, std::numeric_limits<int>::max()));
    }
    inPass = true;
    try {
        GotoPosition(FullDuration(), fire);
    } catch (const std::exception& e) {
        Log::Error("[Tweens] a tween failed while completing: {}", e.what());
    } catch (...) {
        Log::Error("[Tweens] a tween failed while completing with an unknown exception");
    }
    inPass = false;
    pendingComplete = false;
    // If a callback killed the tween or its target was lost on the way, it is already finished and
    // stays marked as not completed.
    if (!finished) Finish(true);
}

// Without complete this takes effect even in the middle of an advance, unlike Complete(), which is
// put off.
void TweenCore::Kill(bool complete) {
    if (finished || parent) return;
    if (complete) {
        Complete(true);
        return;
    }
    Finish(false);
}

void TweenCore::Finish(bool done) {
    if (finished) return;
    finished = true;
    completed = done;
    RequestSweep();
}

// A callback that captured a handle to its own tween would keep the count from reaching zero;
// clearing it breaks that ring.
void TweenCore::Release() {
    onStart = nullptr;
    onComplete = nullptr;
}

}  // namespace detail

// ---- Tween handle ----

bool Tween::IsActive() const { return _core && !_core->RootFinished(); }

// A child is not finished while its sequence holds it, so its answer comes from atEnd and can turn
// false again when the sequence loops.
bool Tween::IsComplete() const {
    if (!_core) return false;
    if (_core->parent) return _core->atEnd;
    return _core->completed;
}

float Tween::Duration(bool includeLoops) const {
    if (!_core) return 0.0f;
    return static_cast<float>(includeLoops ? _core->FullDuration() : _core->CycleDuration());
}

Tween& Tween::SetEase(Ease ease) {
    if (IsActive()) _core->ease = ease;
    return *this;
}

// Any negative count becomes kEndless, and 0 becomes 1.
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (!IsActive()) return *this;
    _core->loops = loops < 0 ? kEndless : std::max(1, loops);
    _core->loopType = type;
    return *this;
}

// Ignored once the tween has been ticked or completed.
Tween& Tween::SetDelay(float seconds) {
    if (IsActive() && !_core->played) _core->delay = std::max(0.0, static_cast<double>(seconds));
    return *this;
}

Tween& Tween::SetTarget(TweenTarget target) {
    if (IsActive()) _core->target = std::move(target);
    return *this;
}

Tween& Tween::SetId(std::string id) {
    if (IsActive()) _core->id = std::move(id);
    return *this;
}

Tween& Tween::SetUnscaledTime(bool unscaled) {
    if (IsActive()) _core->unscaled = unscaled;
    return *this;
}

Tween& Tween::OnStart(std::function<void()> fn) {
    if (IsActive()) _core->onStart = std::move(fn);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    if (IsActive()) _core->onComplete = std::move(fn);
    return *this;
}

void Tween::Kill(bool complete) {
    if (!_core) return;
    // A callback run from here may reset or reassign this very handle; the copy keeps the core
    // alive until the call returns.
    auto keep = _core;
    detail::CallScope scope;
    keep->Kill(complete);
}

void Tween::Complete(bool withCallbacks) {
    if (!_core) return;
    // Held for the same reason as in Kill().
    auto keep = _core;
    detail::CallScope scope;
    keep->Complete(withCallbacks);
}

}  // namespace engine
