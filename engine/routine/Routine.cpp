/*
 * Runs coroutines as routines that belong to host components and advance once per frame. A wait
 * stores a frame number and an optional test in the coroutine's promise. Each tick, a host finds
 * the innermost unfinished child of a routine, resumes it if its wait is over, and hands control
 * up to the parents as children finish. Stopping only marks an entry, and Sweep frees it later,
 * because a running routine may stop itself or others. TickAll reaches hosts through weak
 * references, since a step may destroy one.
 */
#include "engine/routine/Routine.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
std::uint64_t g_nextId = 0;
std::vector<RoutineHost*>& Hosts() {
    static std::vector<RoutineHost*> hosts;
    return hosts;
}

// A wait cannot end in the frame it began, even if its test already holds. A suspendFrame of -1
// lifts that bar for routines that should go on at once.
bool WaitOver(Routine::promise_type& p) {
    if (Time::frameCount() <= p.suspendFrame) return false;
    if (!p.ready) return true;
    return p.ready();  // may throw: the caller ends the routine
}

// Only the deepest unfinished child is waiting on time or a test; everything above it waits for
// that child.
Routine::Handle Innermost(Routine::Handle h) {
    while (h.promise().child && !h.promise().child.done()) h = h.promise().child;
    return h;
}

// Promises link downwards only, so the parent is found by walking from the top. An empty handle
// means the child is not in this tree.
Routine::Handle ParentOf(Routine::Handle top, Routine::Handle child) {
    for (Routine::Handle h = top; h; h = h.promise().child)
        if (h.promise().child == child) return h;
    return {};
}

// One step of the routine tree under `top`; `stop` is checked before a
// finished child hands control back to its parent.
bool Step(Routine::Handle top, const bool* stop) {
    if (top.done()) return false;
    Routine::Handle inner = Innermost(top);
    if (!WaitOver(inner.promise())) return true;
    // Drops the used-up test and whatever it captured before the code runs on.
    inner.promise().ready = nullptr;
    inner.resume();
    // A finished child hands control back to its parent in the same frame.
    while (inner != top && inner.done()) {
        // The child may have stopped its own routine in its last step; the parent must then not
        // run any further. Returning true is harmless, as the entry is already marked.
        if (stop && *stop) return true;
        Routine::Handle parent = ParentOf(top, inner);
        if (!parent) break;
        parent.promise().child = {};
        // The parent may finish, or await a new child and stay unfinished. The loop climbs on only
        // in the first case.
        parent.resume();
        inner = parent;
    }
    return !top.done();
}

RoutineHost* AsHost(const RoutineHandle& r) { return dynamic_cast<RoutineHost*>(r.host.Get()); }
}  // namespace

// Returning false resumes the parent immediately, so a child that finishes in its first step costs
// no frame. Otherwise the child is linked under the parent, whose own wait is cleared because Step
// resumes it directly when the child ends.
bool Routine::Awaiter::await_suspend(Handle parent) {
    // The awaited routine's first step runs now, inside the co_await.
    child.promise().suspendFrame = -1;
    child.resume();
    if (child.done()) return false;
    parent.promise().child = child;
    parent.promise().suspendFrame = -1;
    parent.promise().ready = nullptr;
    return true;
}

// Throws a child's failure inside the parent at its co_await, where the parent can catch it. The
// error is cleared first, so it is passed on once.
void Routine::Awaiter::await_resume() {
    if (child && child.done() && child.promise().error) {
        auto e = child.promise().error;
        child.promise().error = nullptr;
        std::rethrow_exception(e);
    }
}

bool StepRoutine(Routine::Handle h) { return Step(h, nullptr); }

void SuspendRoutine(Routine::Handle h, std::function<bool()> ready) {
    auto& p = h.promise();
    p.suspendFrame = Time::frameCount();
    p.ready = std::move(ready);
}

void NextFrame::await_suspend(Routine::Handle h) const { SuspendRoutine(h, nullptr); }

// The deadline is fixed when the wait starts: 0.5 seconds begun at 10.0 ends on the first later
// frame whose time is at least 10.5.
void WaitForSeconds::await_suspend(Routine::Handle h) const {
    const double until = Time::time() + static_cast<double>(seconds);
    SuspendRoutine(h, [until] { return Time::time() >= until; });
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    const double until = Time::realtimeSinceStartup() + static_cast<double>(seconds);
    SuspendRoutine(h, [until] { return Time::realtimeSinceStartup() >= until; });
}

// The predicate is copied into the test, which does not depend on the awaiter. An empty one counts
// as fulfilled, so the wait ends on the next frame.
void WaitUntil::await_suspend(Routine::Handle h) const {
    auto pred = predicate;
    SuspendRoutine(h, [pred] { return !pred || pred(); });
}

void WaitWhile::await_suspend(Routine::Handle h) const {
    auto pred = predicate;
    SuspendRoutine(h, [pred] { return !pred || !pred(); });
}

// If the routine has ended or been stopped, or its host is gone, the awaiting routine goes on
// without losing a frame.
bool WaitForRoutine::await_ready() const {
    RoutineHost* host = AsHost(routine);
    return !host || !host->IsRunning(routine);
}

void WaitForRoutine::await_suspend(Routine::Handle h) const {
    SuspendRoutine(h, [r = routine] {
        RoutineHost* host = AsHost(r);
        return !host || !host->IsRunning(r);
    });
}

RoutineHost::RoutineHost() { Hosts().push_back(this); }

// Leaves the host list first, then moves the entries into a local. Their frames are destroyed at
// the end of this body, and locals that call back then find an empty list.
RoutineHost::~RoutineHost() {
    auto& hosts = Hosts();
    hosts.erase(std::remove(hosts.begin(), hosts.end(), this), hosts.end());
    auto entries = std::move(_entries);
    _entries.clear();
}

void RoutineHost::Report(const std::exception_ptr& error) const {
    const std::string where = object() ? GetObject().Path() : std::string("?");
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Error("[Routine] a routine on {} '{}' failed: {}", TypeName(), where, e.what());
    } catch (...) {
        Log::Error("[Routine] a routine on {} '{}' failed with an unknown exception", TypeName(), where);
    }
}

// Errors end here, so one failing routine does not break the host's pass. They arrive in two ways:
// stored in the outermost promise, or thrown out of Step, for instance by a wait's test.
void RoutineHost::StepEntry(Entry& e) {
    ++_depth;
    try {
        Routine::Handle h = e.routine.GetHandle();
        if (!Step(h, &e.stop)) {
            if (h.promise().error) Report(h.promise().error);
            e.stop = true;
        }
    } catch (...) {
        Report(std::current_exception());
        e.stop = true;
    }
    --_depth;
}

// Frees stopped entries only when no step, tick or other sweep of this host is under way.
// Destroying a coroutine that is still running is undefined, and Tick relies on its indexes
// staying put. Blocked calls lose nothing: the marks stay for a later sweep.
void RoutineHost::Sweep() {
    if (_depth > 0 || _ticking || _sweeping) return;
    if (std::none_of(_entries.begin(), _entries.end(), [](const auto& e) { return e->stop; })) return;
    _sweeping = true;
    // The dead entries leave the list before their frames are destroyed, so a callback may start
    // routines without disturbing a loop over the list.
    std::vector<std::unique_ptr<Entry>> dead;
    for (auto& e : _entries)
        if (e->stop) dead.push_back(std::move(e));
    std::erase_if(_entries, [](const std::unique_ptr<Entry>& e) { return !e; });
    // Frames go here, outside any step; their locals may call back into the host.
    dead.clear();
    _sweeping = false;
}

RoutineHandle RoutineHost::StartRoutine(Routine routine) { return StartRoutine(std::move(routine), std::string()); }

// Runs the first step before returning. The handle is empty when the start is refused, but also
// when the routine ends within that first step.
RoutineHandle RoutineHost::StartRoutine(Routine routine, std::string name) {
    if (!routine.Valid() || routine.Done()) return {};
    if (!object() || IsDestroyed() || !Life()) {
        Log::Warning("[Routine] start on a destroyed host ignored");
        return {};
    }
    if (!GetObject().ActiveInHierarchy()) {
        Log::Warning("[Routine] cannot start a routine on '{}': the object is inactive", GetObject().Path());
        return {};
    }
    auto entry = std::make_unique<Entry>();
    entry->id = ++g_nextId;
    entry->started = routine.GetHandle();
    entry->routine = std::move(routine);
    entry->name = std::move(name);
    // The raw pointer stays good if the step starts more routines and the vector grows, since the
    // entry itself lives on the heap.
    Entry* raw = entry.get();
    _entries.push_back(std::move(entry));
    raw->routine.GetHandle().promise().suspendFrame = -1;
    // First step, now.
    StepEntry(*raw);
    RoutineHandle handle;
    // Must come before Sweep, which may free the entry.
    if (!raw->stop) handle = RoutineHandle{raw->id, Weak<Component>(this)};
    Sweep();
    return handle;
}

void RoutineHost::StopRoutine(const RoutineHandle& handle) {
    if (!handle) return;
    for (auto& e : _entries)
        if (e->id == handle.id) {
            e->stop = true;
            break;
        }
    Sweep();
}

// Compares with the outermost coroutine only; the handle of an awaited child matches nothing.
void RoutineHost::StopRoutine(Routine::Handle started) {
    if (!started) return;
    for (auto& e : _entries)
        if (e->started == started) e->stop = true;
    Sweep();
}

// Stops all routines of that name. Unnamed ones never match, not even for an empty name.
void RoutineHost::StopRoutine(std::string_view name) {
    for (auto& e : _entries)
        if (!e->name.empty() && e->name == name) e->stop = true;
    Sweep();
}

void RoutineHost::StopAllRoutines() {
    for (auto& e : _entries) e->stop = true;
    Sweep();
}

// A stopped entry counts as not running even while it still waits to be swept.
bool RoutineHost::IsRunning(const RoutineHandle& handle) const {
    if (!handle) return false;
    for (auto& e : _entries)
        if (e->id == handle.id) return !e->stop;
    return false;
}

std::size_t RoutineHost::RunningCount() const {
    std::size_t n = 0;
    for (auto& e : _entries) n += e->stop ? 0 : 1;
    return n;
}

void RoutineHost::OnDestroy() { StopAllRoutines(); }
void RoutineHost::EngineDeactivated() { StopAllRoutines(); }
void RoutineHost::EngineDestroyed() { StopAllRoutines(); }

void RoutineHost::Tick() {
    _ticking = true;
    // Routines started during this pass had their first step; they go on next frame.
    const std::size_t count = _entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Checked before each entry, because the previous step may have destroyed this component.
        if (IsDestroyed() || !Life()) break;
        // Fetched by index each time, since a step may start routines and reallocate the vector.
        Entry* e = _entries[i].get();
        if (e->stop) continue;
        StepEntry(*e);
    }
    _ticking = false;
    Sweep();
}

bool RoutineHost::AnyToTick() {
    for (RoutineHost* h : Hosts())
        if (!h->_entries.empty() && !h->IsDestroyed() && h->object() && h->GetObject().ActiveInHierarchy()) return true;
    return false;
}

void RoutineHost::TickAll() {
    // Hosts may appear or be destroyed during the pass.
    std::vector<Weak<Component>> hosts;
    for (RoutineHost* h : Hosts())
        if (!h->_entries.empty()) hosts.emplace_back(h);
    for (auto& w : hosts) {
        auto* h = static_cast<RoutineHost*>(w.Get());
        // Asked again for each host just before its turn, as an earlier host's routines may have
        // destroyed or deactivated it.
        if (!h || h->IsDestroyed() || !h->object() || !h->GetObject().ActiveInHierarchy()) continue;
        h->Tick();
    }
}

}  // namespace engine
