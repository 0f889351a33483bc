#include "engine/core/App.h"

#include <algorithm>
#include <array>
#include <exception>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/DestroyQueue.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/UpdateRest.h"
#include "engine/routine/Routine.h"
#include "engine/task/Task.h"
#include "engine/task/WorkerPool.h"

namespace engine {
namespace {
struct Change {
    bool isPause;
    bool value;
};
// The components of a frame's walk: all of them (for Start), and those
// whose class has its own Update or LateUpdate (the base ones are empty),
// each in walk order.
struct WalkLists {
    std::vector<Weak<Component>> all;
    std::vector<Weak<Component>> update;
    std::vector<char> updateRests;  // per entry of `update`: its Update rests
    std::vector<Weak<Component>> lateUpdate;
};

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
using Callback = void (*)(Component*);
// The function a virtual callback runs for this object (g++ takes it from a
// bound pointer to member function).
Callback Runs(Component* c, void (Component::*callback)()) { return (Callback)(c->*callback); }
#pragma GCC diagnostic pop
bool Overrides(Component* c, void (Component::*callback)()) {
    static Component base;
    return Runs(c, callback) != Runs(&base, callback);
}
#else
bool Overrides(Component*, void (Component::*)()) { return true; }
#endif

constexpr std::size_t kPhases = static_cast<std::size_t>(FramePhase::Draw) + 1;

struct AppState {
    std::vector<Change> pending;
    bool paused = false;
    bool focused = true;
    bool quit = false;
    int exitCode = 0;
    App::HookId nextHook = 0;
    // Each phase's hooks; changed by making a new list, so a phase being run
    // keeps the list it started with.
    struct Hook {
        App::HookId id;
        std::function<void()> run;
        std::function<double()> due;  // empty: work every frame
    };
    using Hooks = std::vector<Hook>;
    std::array<std::shared_ptr<const Hooks>, kPhases> hooks;
    // The components of the last walk, kept while the hierarchy stays the same.
    WalkLists walk;
    // Components whose Update rests, with their life tokens and the real
    // time they wake at (kNever: until woken); the walk of a frame under way,
    // if any.
    struct Rest {
        std::weak_ptr<const bool> life;
        double wakeAt = App::kNever;
    };
    std::unordered_map<const Component*, Rest> resting;
    double nextWake = App::kNever;  // no resting entry wakes before this
    std::size_t sweepAt = 64;  // entries of freed components go when the map reaches this size
    WalkLists* current = nullptr;
    std::uint64_t walkVersion = 0;
    std::uint64_t walkStarted = 0;  // the walk version whose components have all started
    int running = 0;  // RunFrame calls in progress
};
// Never destroyed: components freed late in process exit still tell it.
AppState& S() {
    static AppState* s = new AppState();
    return *s;
}

void RunHooks(FramePhase phase) {
    const std::shared_ptr<const AppState::Hooks>& current = S().hooks[static_cast<std::size_t>(phase)];
    if (!current) return;
    const std::shared_ptr<const AppState::Hooks> list = current;
    for (auto& hook : *list) {
        try {
            hook.run();
        } catch (const std::exception& e) {
            Log::Error("[App] frame hook failed: {}", e.what());
        } catch (...) {
            Log::Error("[App] frame hook failed with an unknown exception");
        }
    }
}

void Collect(Object* o, std::vector<Weak<Component>>& out) {
    if (!o->ActiveSelf() || o->IsDestroyed()) return;
    for (auto& c : o->Components())
        if (c->enabled() && !c->IsDestroyed()) out.emplace_back(c.get());
    for (std::size_t i = 0; i < o->ChildCount(); ++i) Collect(o->Child(i), out);
}

std::vector<Weak<Component>> Snapshot() {
    std::vector<Weak<Component>> out;
    for (Scene* s : SceneManager::All())
        for (Object* r : s->Roots()) Collect(r, out);
    return out;
}

// Whether a component rests; an entry of one freed meanwhile is dropped.
bool Resting(const Component* c) {
    auto& resting = S().resting;
    auto it = resting.find(c);
    if (it == resting.end()) return false;
    if (it->second.life.expired()) {
        resting.erase(it);
        return false;
    }
    return true;
}

WalkLists Walk() {
    WalkLists out;
    out.all = Snapshot();
    for (const Weak<Component>& w : out.all) {
        Component* c = w.Unchecked();
        if (Overrides(c, &Component::Update)) {
            out.update.push_back(w);
            out.updateRests.push_back(Resting(c));
        }
        if (Overrides(c, &Component::LateUpdate)) out.lateUpdate.push_back(w);
    }
    return out;
}

// The active, enabled components in walk order at the start of the frame's
// callbacks: the last walk again while nothing changed since it was made.
WalkLists& FrameWalk(WalkLists& nested) {
    AppState& s = S();
    if (s.running > 1) {
        nested = Walk();
        return nested;
    }
    if (s.walkVersion != detail::HierarchyVersion()) {
        s.walk = Walk();
        s.walkVersion = detail::HierarchyVersion();
    }
    return s.walk;
}

// A component of the walk that is still alive, active and enabled: known
// while the hierarchy is as it was when the walk was made.
Component* StillActive(const Weak<Component>& w, std::uint64_t walkVersion) {
    if (detail::HierarchyVersion() == walkVersion) return w.Unchecked();
    Component* c = w.Get();
    return c && c->IsActiveAndEnabled() ? c : nullptr;
}

// Resting Updates whose wake time has come join this frame's Update calls.
void WakeRested() {
    AppState& s = S();
    if (s.nextWake == App::kNever) return;
    const double now = Time::realtimeSinceStartup();
    if (s.nextWake > now) return;
    std::vector<const Component*> due;
    double next = App::kNever;
    for (const auto& [c, rest] : s.resting) {
        if (rest.life.expired()) continue;
        if (rest.wakeAt <= now)
            due.push_back(c);
        else
            next = std::min(next, rest.wakeAt);
    }
    s.nextWake = next;
    for (const Component* c : due) UpdateRest::Set(*c, false);
}

struct Running {
    Running() { ++S().running; }
    ~Running() { --S().running; }
};
}  // namespace

void App::RunFrame(float unscaledDelta) {
    Time::BeginFrame(unscaledDelta);
    RunHooks(FramePhase::Input);
    // Task delays that fell due post their continuations into this drain.
    detail::TaskScheduler::Poll();
    MainThreadQueue::Drain();

    // Pause and focus after the drain: what their handlers post runs next frame.
    auto changes = std::move(S().pending);
    S().pending.clear();
    for (const auto& ch : changes) {
        for (auto& w : Snapshot()) {
            Component* c = w.Get();
            if (!c || !c->IsActiveAndEnabled()) continue;
            if (ch.isPause)
                SafeCall(c, "OnApplicationPause", ch.value ? +[](Component* x) { x->OnApplicationPause(true); }
                                                           : +[](Component* x) { x->OnApplicationPause(false); });
            else
                SafeCall(c, "OnApplicationFocus", ch.value ? +[](Component* x) { x->OnApplicationFocus(true); }
                                                           : +[](Component* x) { x->OnApplicationFocus(false); });
        }
    }

    Running running;
    WalkLists nested;
    WalkLists& comps = FrameWalk(nested);
    WalkLists* const outer = S().current;
    S().current = &comps;
    const std::uint64_t walked = detail::HierarchyVersion();
    // Every component of a walk that stayed the same has started already.
    if (!(S().running == 1 && S().walkStarted == walked)) {
        for (auto& w : comps.all) {
            Component* c = StillActive(w, walked);
            if (!c || c->_started) continue;
            c->_started = true;
            SafeCall(c, "Start", [](Component* x) { x->Start(); });
        }
        if (S().running == 1 && detail::HierarchyVersion() == walked) S().walkStarted = walked;
    }
    WakeRested();
    for (std::size_t i = 0; i < comps.update.size(); ++i) {
        if (comps.updateRests[i]) continue;
        Component* c = StillActive(comps.update[i], walked);
        if (!c || !c->_started) continue;
        SafeCall(c, "Update", [](Component* x) { x->Update(); });
    }
    S().current = outer;
    RoutineHost::TickAll();
    RunHooks(FramePhase::Tweens);
    for (auto& w : comps.lateUpdate) {
        Component* c = StillActive(w, walked);
        if (!c || !c->_started) continue;
        SafeCall(c, "LateUpdate", [](Component* x) { x->LateUpdate(); });
    }
    RunHooks(FramePhase::PostLateUpdate);
    detail::DestroyQueue::Process(Time::realtimeSinceStartup());
    RunHooks(FramePhase::Draw);
}

// A report equal to the current state is no change and is not delivered.
void App::SetPaused(bool paused) {
    if (S().paused == paused) return;
    S().paused = paused;
    S().pending.push_back({true, paused});
}
void App::SetFocused(bool focused) {
    if (S().focused == focused) return;
    S().focused = focused;
    S().pending.push_back({false, focused});
}
bool App::IsPaused() { return S().paused; }
bool App::IsFocused() { return S().focused; }

void UpdateRest::Set(const Component& component, bool resting) {
    AppState& s = S();
    if (resting) {
        s.resting[&component] = {component.Life(), App::kNever};
        if (s.resting.size() >= s.sweepAt) {
            std::erase_if(s.resting, [](const auto& entry) { return entry.second.life.expired(); });
            s.sweepAt = std::max<std::size_t>(64, 2 * s.resting.size());
        }
    } else if (s.resting.erase(&component) == 0) {
        return;
    }
    // The kept walk and the one of a frame under way follow at once.
    for (WalkLists* lists : {&s.walk, s.current}) {
        if (!lists) continue;
        for (std::size_t i = 0; i < lists->update.size(); ++i)
            if (lists->update[i].Unchecked() == &component) lists->updateRests[i] = resting;
    }
}

void UpdateRest::Until(const Component& component, double wakeAt) {
    Set(component, true);
    AppState& s = S();
    s.resting[&component].wakeAt = wakeAt;
    s.nextWake = std::min(s.nextWake, wakeAt);
}

bool UpdateRest::IsResting(const Component& component) { return Resting(&component); }

bool UpdateRest::SameUpdate(Component& a, Component& b) {
#if defined(__GNUC__) && !defined(__clang__)
    return Runs(&a, &Component::Update) == Runs(&b, &Component::Update);
#else
    return &a == &b;
#endif
}

App::HookId App::AddHook(FramePhase phase, std::function<void()> hook, std::function<double()> due) {
    auto id = ++S().nextHook;
    auto& list = S().hooks[static_cast<std::size_t>(phase)];
    auto next = list ? std::make_shared<AppState::Hooks>(*list) : std::make_shared<AppState::Hooks>();
    next->push_back({id, std::move(hook), std::move(due)});
    list = std::move(next);
    return id;
}

void App::RemoveHook(HookId id) {
    for (auto& list : S().hooks) {
        if (!list || std::none_of(list->begin(), list->end(), [id](const auto& h) { return h.id == id; })) continue;
        auto next = std::make_shared<AppState::Hooks>(*list);
        std::erase_if(*next, [id](const auto& h) { return h.id == id; });
        list = std::move(next);
    }
}

double App::NextWork() {
    constexpr double kNow = -kNever;
    AppState& s = S();
    if (!s.pending.empty() || !MainThreadQueue::Empty()) return kNow;
    // A walk to make again or components yet to start.
    if (s.walkVersion != detail::HierarchyVersion() || s.walkStarted != s.walkVersion) return kNow;
    if (!s.walk.lateUpdate.empty()) return kNow;
    for (const char rests : s.walk.updateRests)
        if (!rests) return kNow;
    if (RoutineHost::AnyToTick()) return kNow;
    double due = std::min({s.nextWake, detail::DestroyQueue::NextDue(), detail::TaskScheduler::NextDue()});
    for (const auto& list : s.hooks) {
        if (!list) continue;
        for (const auto& hook : *list) {
            if (!hook.due) return kNow;
            due = std::min(due, hook.due());
        }
    }
    return due;
}

void App::RequestQuit(int exitCode) {
    S().quit = true;
    S().exitCode = exitCode;
}
bool App::QuitRequested() { return S().quit; }
int App::ExitCode() { return S().exitCode; }

void App::Shutdown() {
    // Workers first, so nothing posts from another thread while the rest goes.
    WorkerPool::Shutdown();
    SceneManager::Reset();
    detail::TaskScheduler::Reset();
    detail::DestroyQueue::Clear();
    MainThreadQueue::Clear();
    S().pending.clear();
    S().walk = {};
    S().walkVersion = 0;
    S().walkStarted = 0;
    S().resting.clear();
    S().nextWake = kNever;
}

}  // namespace engine
