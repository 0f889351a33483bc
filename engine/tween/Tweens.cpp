/*
 * Keeps one process-wide list of top-level tweens and moves it on once per frame. The factories
 * build a core, set it up and register it, which also hooks Update into the frame loop; Update
 * then ticks each core with scaled or real time. A core that finishes or joins a sequence stays in
 * the list, passed over by its flags, until a sweep drops it. The shared depth counter is above
 * zero while tween code runs, and it holds back both nested updates and sweeps, so the list
 * shrinks only between passes.
 */
#include "engine/tween/Tweens.h"

#include <cmath>

#include "engine/core/App.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

struct Manager {
    // Top-level tweens in the order they were made.
    std::vector<detail::CorePtr<detail::TweenCore>> roots;
    std::uint64_t serial = 0;
    bool installed = false;
    App::HookId hook = 0;
    int depth = 0;  // > 0 while tween code runs or calls out
    bool sweepWanted = false;
};

// Built on first use, so a tween can be registered at any point of start-up.
Manager& M() {
    static Manager m;
    return m;
}

// Drops finished tweens and those that joined a sequence from the top-level
// list, and releases what the finished ones hold. Runs after each update, so
// nothing of a tween's is dropped while it may still be running.
void Sweep() {
    auto& m = M();
    // Releasing a tween can destroy captured objects that ask for another sweep, so the loop runs
    // until no request is left. Inside a callback depth is above zero and the request stays for a
    // later sweep.
    while (m.sweepWanted && m.depth == 0) {
        m.sweepWanted = false;
        std::vector<detail::CorePtr<detail::TweenCore>> dropped;
        std::erase_if(m.roots, [&](const detail::CorePtr<detail::TweenCore>& c) {
            if (c->finished) {
                dropped.push_back(c);
                return true;
            }
            return c->parent != nullptr;
        });
        // Raised while captured objects are destroyed, so that an Update or Sweep called from
        // their destructors returns at once.
        ++m.depth;
        for (auto& c : dropped) c->Release();
        dropped.clear();
        --m.depth;
    }
}

template <typename Pred>
int KillWhere(Pred match, bool complete) {
    detail::CallScope scope;
    // A copy: completing runs callbacks, which may make or kill tweens.
    auto snapshot = M().roots;
    int count = 0;
    for (auto& c : snapshot) {
        // Checked at each step, not when the copy is made, because a callback of an earlier kill
        // may have finished this tween or put it in a sequence.
        if (c->finished || c->parent || !match(*c)) continue;
        c->Kill(complete);
        ++count;
    }
    return count;
}

}  // namespace

namespace detail {

CallScope::CallScope() { ++M().depth; }
CallScope::~CallScope() { --M().depth; }

void RegisterTween(const CorePtr<TweenCore>& core) {
    Tweens::Install();
    auto& m = M();
    core->serial = ++m.serial;
    m.roots.push_back(core);
}

// Only sets a flag, so it may be called while the list is being walked; the next Sweep at depth
// zero acts on it.
void RequestSweep() { M().sweepWanted = true; }

}  // namespace detail

void Tweens::Install() {
    auto& m = M();
    if (m.installed) return;
    m.installed = true;
    m.hook = App::AddHook(FramePhase::Tweens, [] { Tweens::Update(); },
                          [] { return M().roots.empty() ? App::kNever : -App::kNever; });
}

// Tweens go first and the hook last. A tween made later installs the hook again through
// RegisterTween.
void Tweens::Uninstall() {
    KillAll(false);
    auto& m = M();
    if (!m.installed) return;
    App::RemoveHook(m.hook);
    m.installed = false;
    m.hook = 0;
}

void Tweens::Update() {
    auto& m = M();
    if (m.depth > 0) return;  // called from inside a tween callback
    {
        detail::CallScope scope;
        const auto frame = Time::frameCount();
        const double scaled = Time::deltaTime();
        const double real = Time::unscaledDeltaTime();
        // Tweens made during this pass are appended and wait for the next frame.
        const std::size_t n = m.roots.size();
        // Walks by index because a callback may append and make the vector reallocate. The raw
        // pointer stays good through Tick, as no entry is erased while depth is above zero.
        for (std::size_t i = 0; i < n; ++i) {
            detail::TweenCore* c = m.roots[i].get();
            if (c->finished || c->parent || c->createdFrame >= frame) continue;
            c->Tick(c->unscaled ? real : scaled);
        }
    }
    Sweep();
}

Tweener<float> Tweens::ToAll(std::function<float()> getter, std::vector<std::function<void(float)>> setters,
                             float end, float duration) {
    return To<float>(
        std::move(getter),
        [setters = std::move(setters)](float v) {
            for (const auto& s : setters)
                if (s) s(v);
        },
        end, duration);
}

Tweener<float> Tweens::Float(float from, float to, float duration, std::function<void(float)> onValue) {
    // With no getter the start comes from From; passing false keeps onValue from being called
    // while the tween is being built.
    return To<float>(nullptr, std::move(onValue), to, duration).From(from, false);
}

Tweener<float> Tweens::Rotate(std::function<float()> getter, std::function<void(float)> setter, float angle,
                              float duration, RotateMode mode) {
    auto t = To<float>(std::move(getter), std::move(setter), angle, duration);
    if (mode == RotateMode::Relative) {
        t.SetRelative();
    } else if (mode == RotateMode::Shortest) {
        static_cast<detail::ValueCore<float>*>(t.Core().get())->adjustEnd = [](const float& start, float& end) {
            // Brings the turn into the range above -180 up to 180. From 350 to 10 the difference
            // is -340, which becomes 20, so the tween ends at 370 and passes through 360 instead
            // of turning back. A half turn either way becomes +180.
            float delta = std::fmod(end - start, 360.0f);
            if (delta > 180.0f) delta -= 360.0f;
            if (delta <= -180.0f) delta += 360.0f;
            end = start + delta;
        };
    }
    return t;
}

Sequence Tweens::NewSequence() {
    auto core = detail::CorePtr<detail::SequenceCore>::Make();
    detail::RegisterTween(core);
    return Sequence(std::move(core));
}

Sequence Tweens::DelayedCall(float delay, std::function<void()> fn) {
    auto s = NewSequence();
    s.AppendInterval(delay).AppendCallback(std::move(fn));
    return s;
}

int Tweens::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    return KillWhere([target](const detail::TweenCore& c) { return c.target.Key() == target; }, complete);
}

int Tweens::Kill(const Component* target, bool complete) {
    if (!target) return 0;
    return KillWhere([target](const detail::TweenCore& c) { return c.target.Key() == target; }, complete);
}

int Tweens::Kill(std::string_view id, bool complete) {
    // Tweens without an id are left out, so an empty id kills nothing.
    return KillWhere([id](const detail::TweenCore& c) { return !c.id.empty() && c.id == id; }, complete);
}

void Tweens::KillAll(bool complete) {
    KillWhere([](const detail::TweenCore&) { return true; }, complete);
    // Drops the killed tweens now instead of after the next update, unless this was called from
    // inside a tween callback.
    Sweep();
}

std::size_t Tweens::ActiveCount() {
    std::size_t n = 0;
    // Finished and joined tweens can still be in the list before a sweep, so its size would count
    // too many.
    for (const auto& c : M().roots)
        if (!c->finished && !c->parent) ++n;
    return n;
}

}  // namespace engine
