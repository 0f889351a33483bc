#include "engine/core/App.h"

#include <algorithm>
#include <exception>
#include <map>
#include <vector>

#include "engine/core/DestroyQueue.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/routine/Routine.h"
#include "engine/task/Task.h"
#include "engine/task/WorkerPool.h"

namespace engine {
namespace {
struct Change {
    bool isPause;
    bool value;
};
struct AppState {
    std::vector<Change> pending;
    bool paused = false;
    bool focused = true;
    bool quit = false;
    int exitCode = 0;
    App::HookId nextHook = 0;
    std::map<FramePhase, std::vector<std::pair<App::HookId, std::function<void()>>>> hooks;
    // The components of the last walk, kept while the hierarchy stays the same.
    std::vector<Weak<Component>> walk;
    std::uint64_t walkVersion = 0;
    int running = 0;  // RunFrame calls in progress
};
AppState& S() {
    static AppState s;
    return s;
}

void RunHooks(FramePhase phase) {
    auto it = S().hooks.find(phase);
    if (it == S().hooks.end()) return;
    auto copy = it->second;
    for (auto& [id, fn] : copy) {
        try {
            fn();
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

// The active, enabled components in walk order at the start of the frame's
// callbacks: the last walk again while nothing changed since it was made.
const std::vector<Weak<Component>>& FrameWalk(std::vector<Weak<Component>>& nested) {
    AppState& s = S();
    if (s.running > 1) {
        nested = Snapshot();
        return nested;
    }
    if (s.walkVersion != detail::HierarchyVersion()) {
        s.walk = Snapshot();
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
    std::vector<Weak<Component>> nested;
    const std::vector<Weak<Component>>& comps = FrameWalk(nested);
    const std::uint64_t walked = detail::HierarchyVersion();
    for (auto& w : comps) {
        Component* c = StillActive(w, walked);
        if (!c || c->_started) continue;
        c->_started = true;
        SafeCall(c, "Start", [](Component* x) { x->Start(); });
    }
    for (auto& w : comps) {
        Component* c = StillActive(w, walked);
        if (!c || !c->_started) continue;
        SafeCall(c, "Update", [](Component* x) { x->Update(); });
    }
    RoutineHost::TickAll();
    RunHooks(FramePhase::Tweens);
    for (auto& w : comps) {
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

App::HookId App::AddHook(FramePhase phase, std::function<void()> hook) {
    auto id = ++S().nextHook;
    S().hooks[phase].emplace_back(id, std::move(hook));
    return id;
}

void App::RemoveHook(HookId id) {
    for (auto& [phase, list] : S().hooks)
        std::erase_if(list, [id](const auto& p) { return p.first == id; });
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
    S().walk.clear();
    S().walkVersion = 0;
}

}  // namespace engine
