#pragma once
// A tween: something that plays over time, driven by the frame loop through
// the Tweens facade. Value tweens write a value through a setter; sequences
// hold other tweens and callbacks on a timeline.
//
// Timing:
// - A tween plays from the frame after the one it was made in; until then
//   nothing it would write is written (what a builder sets directly, or a
//   From value, applies at once). Its start value is read when it starts,
//   after its delay; inside a sequence, when the sequence reaches it.
// - The delay runs once, before the first loop. Inside a sequence a delay
//   moves the tween later on the sequence's timeline.
// - Tweens are advanced in the order they were made (sequences carry their
//   children), so of several tweens writing one value in a frame the one made
//   last wins.
// - A tween with a target stops, without callbacks, once the target is
//   destroyed; a tween inside a sequence whose target is destroyed is skipped
//   and the sequence goes on.
// - Kill and Complete act on top-level tweens; on a tween inside a sequence
//   they do nothing (the sequence owns it).

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Weak.h"
#include "engine/tween/CorePtr.h"
#include "engine/tween/Ease.h"

namespace engine {

class Object;
class Component;

enum class LoopType {
    Restart,      // each loop plays from the start again
    Yoyo,         // every second loop plays backwards
    Incremental,  // each loop goes on from where the last ended (value tweens)
};

// Loop count for a tween that repeats until it is killed.
inline constexpr int kEndless = -1;

// What a tween is keyed by: an engine object or component, watched through a
// weak handle so that its destruction is noticed.
class TweenTarget {
public:
    TweenTarget() = default;
    TweenTarget(Object* object);        // NOLINT(google-explicit-constructor)
    TweenTarget(Component* component);  // NOLINT(google-explicit-constructor)
    bool IsSet() const { return _key != nullptr; }
    // False once a set target is destroyed; true when none is set.
    bool Alive() const;
    const void* Key() const { return _key; }

private:
    const void* _key = nullptr;
    Weak<Object> _object;
    Weak<Component> _component;
};

class Tween;
class Sequence;

namespace detail {

class SequenceCore;

// Times closer than this count as equal (frame times are summed floats).
inline constexpr double kTimeEpsilon = 1e-5;

// The shared state and time logic of every tween kind.
class TweenCore {
public:
    TweenCore();
    virtual ~TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    // Length of one loop, in seconds.
    virtual double CycleDuration() const { return duration; }
    // All loops (infinity when endless); the delay is not included.
    double FullDuration() const;

    // Advances a top-level tween by one frame's time.
    void Tick(double dt);
    // Moves the play position to p (clamped to the full duration) and renders.
    void GotoPosition(double p, bool fire);
    // Back to the start without callbacks (a restarting parent's new loop).
    virtual void Rewind();
    void Complete(bool fire);
    void Kill(bool complete);

    TweenCore* Root();
    bool RootFinished();
    bool TargetLost() const { return target.IsSet() && !target.Alive(); }
    // Marks the tween as no longer playing; the manager drops it later.
    void Finish(bool completed);
    // Drops the callbacks and accessors so nothing they captured outlives play.
    virtual void Release();

    // Settings.
    double duration = 0.0;
    double delay = 0.0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = kDefaultEase;
    bool unscaled = false;
    TweenTarget target;
    std::string id;
    std::function<void()> onStart;
    std::function<void()> onComplete;

    // State.
    std::size_t refs = 0;  // handles and holders (CorePtr)
    std::uint64_t serial = 0;
    std::int64_t createdFrame = 0;
    SequenceCore* parent = nullptr;
    bool played = false;     // a top-level tween has been ticked or completed
    bool started = false;    // start values read, OnStart run
    bool atEnd = false;      // rendered at its full end (OnComplete run)
    bool finished = false;   // a top-level tween stopped: completed or killed
    bool completed = false;  // it stopped by reaching its end
    bool inPass = false;     // a top-level tween is inside its own advance
    bool pendingComplete = false;
    bool pendingCompleteFire = false;
    double elapsedDelay = 0.0;
    double position = 0.0;  // play time after the delay, over all loops

protected:
    // Reads start values (first time the tween is reached).
    virtual void Startup() {}
    // Writes the state at play position `to`, coming from `from`.
    virtual void Render(double from, double to, bool fire) = 0;
    // Called once before the first advance of the top-level tween.
    virtual void Lock() {}

    // Loop index and position inside the loop for a play position.
    std::pair<std::int64_t, double> Split(double p) const;
    // Eased progress in the loop holding play position p (yoyo loops mirrored).
    float EasedAt(double p, std::int64_t* cycle) const;

    friend class SequenceCore;
    friend class engine::Tween;
};

// Marks that tween code is calling out (a nested Tweens::Update is ignored).
class CallScope {
public:
    CallScope();
    ~CallScope();
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;
};

// Runs a user callback, logging what it throws.
void InvokeCallback(const std::function<void()>& fn);

// Manager hooks (Tweens.cpp).
void RegisterTween(const CorePtr<TweenCore>& core);
void RequestSweep();

}  // namespace detail

// A handle to a tween. Copies share the tween; an empty or finished handle
// answers IsActive() false and ignores every call.
class Tween {
public:
    Tween() = default;
    explicit Tween(detail::CorePtr<detail::TweenCore> core) : _core(std::move(core)) {}

    // Still playing or waiting to play (for a tween inside a sequence: while
    // the sequence is).
    bool IsActive() const;
    // Stopped by reaching its end (not by a kill).
    bool IsComplete() const;
    // Play time of all loops without the delay; infinity for endless loops.
    float Duration(bool includeLoops = true) const;

    Tween& SetEase(Ease ease);
    // loops: count of plays (kEndless for no end); 0 counts as 1.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetDelay(float seconds);
    // Keys the tween for Tweens::Kill and ties its life to the target's.
    Tween& SetTarget(TweenTarget target);
    Tween& SetId(std::string id);
    // Plays on real frame time, unaffected by the time scale.
    Tween& SetUnscaledTime(bool unscaled = true);
    // First time the tween plays, after its delay.
    Tween& OnStart(std::function<void()> fn);
    // When it reaches its end (not when it is killed).
    Tween& OnComplete(std::function<void()> fn);

    // Stops the tween where it is, without callbacks; with complete, it is
    // completed first (with callbacks).
    void Kill(bool complete = false);
    // Jumps to the end, running what is left of its callbacks (or none), and
    // stops. An endless tween ends at the end of its current loop.
    void Complete(bool withCallbacks = true);

    const detail::CorePtr<detail::TweenCore>& Core() const { return _core; }

protected:
    detail::CorePtr<detail::TweenCore> _core;
};

// The setters again, returning the derived handle so chains keep its type.
template <typename Self>
class TweenBuilder : public Tween {
public:
    using Tween::Tween;
    Self& SetEase(Ease ease) { return Ret(Tween::SetEase(ease)); }
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) { return Ret(Tween::SetLoops(loops, type)); }
    Self& SetDelay(float seconds) { return Ret(Tween::SetDelay(seconds)); }
    Self& SetTarget(TweenTarget target) { return Ret(Tween::SetTarget(std::move(target))); }
    Self& SetId(std::string id) { return Ret(Tween::SetId(std::move(id))); }
    Self& SetUnscaledTime(bool unscaled = true) { return Ret(Tween::SetUnscaledTime(unscaled)); }
    Self& OnStart(std::function<void()> fn) { return Ret(Tween::OnStart(std::move(fn))); }
    Self& OnComplete(std::function<void()> fn) { return Ret(Tween::OnComplete(std::move(fn))); }

private:
    Self& Ret(Tween&) { return static_cast<Self&>(*this); }
};

}  // namespace engine
