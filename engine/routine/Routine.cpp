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

bool WaitOver(Routine::promise_type& p) {
    if (Time::frameCount() <= p.suspendFrame) return false;
    if (!p.ready) return true;
    return p.ready();  // may throw: the caller ends the routine
}

void Suspend(Routine::Handle h, std::function<bool()> ready) {
    auto& p = h.promise();
    p.suspendFrame = Time::frameCount();
    p.ready = std::move(ready);
}
}  // namespace

bool Routine::Awaiter::await_suspend(Handle parent) {
    // The awaited routine's first step runs now, inside the co_await.
    child.resume();
    if (child.done()) return false;
    parent.promise().child = child;
    parent.promise().suspendFrame = -1;
    parent.promise().ready = nullptr;
    return true;
}

void Routine::Awaiter::await_resume() {
    if (child && child.done() && child.promise().error) {
        auto e = child.promise().error;
        child.promise().error = nullptr;
        std::rethrow_exception(e);
    }
}

bool StepRoutine(Routine::Handle h) {
    // Walk down to the innermost awaited routine.
    std::vector<Routine::Handle> chain{h};
    while (chain.back().promise().child && !chain.back().promise().child.done())
        chain.push_back(chain.back().promise().child);
    Routine::Handle inner = chain.back();
    if (inner.done()) return false;
    if (!WaitOver(inner.promise())) return true;
    inner.promise().ready = nullptr;
    inner.resume();
    // A finished child hands control back to its parent in the same frame.
    for (std::size_t i = chain.size(); i-- > 1;) {
        if (!chain[i].done()) return true;
        Routine::Handle parent = chain[i - 1];
        parent.promise().child = {};
        parent.resume();
    }
    return !h.done();
}

void NextFrame::await_suspend(Routine::Handle h) const { Suspend(h, nullptr); }

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    const double until = Time::time() + static_cast<double>(seconds);
    Suspend(h, [until] { return Time::time() >= until; });
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    const double until = Time::realtimeSinceStartup() + static_cast<double>(seconds);
    Suspend(h, [until] { return Time::realtimeSinceStartup() >= until; });
}

void WaitUntil::await_suspend(Routine::Handle h) const {
    auto pred = predicate;
    Suspend(h, [pred] { return !pred || pred(); });
}

void WaitWhile::await_suspend(Routine::Handle h) const {
    auto pred = predicate;
    Suspend(h, [pred] { return !pred || !pred(); });
}

RoutineHost::RoutineHost() { Hosts().push_back(this); }

RoutineHost::~RoutineHost() {
    auto& hosts = Hosts();
    hosts.erase(std::remove(hosts.begin(), hosts.end(), this), hosts.end());
}

void RoutineHost::Report(const std::exception_ptr& error, const RoutineHost* host) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Error("[Routine] a routine on '{}' failed: {}", host->object() ? host->GetObject().Path() : "?",
                   e.what());
    } catch (...) {
        Log::Error("[Routine] a routine on '{}' failed with an unknown exception",
                   host->object() ? host->GetObject().Path() : "?");
    }
}

RoutineHandle RoutineHost::StartRoutine(Routine routine) {
    if (!routine.Valid() || routine.Done()) return {};
    if (IsDestroyed() || !Life()) {
        Log::Warning("[Routine] start on a destroyed host ignored");
        return {};
    }
    auto entry = std::make_unique<Entry>();
    entry->id = ++g_nextId;
    entry->started = routine.GetHandle();
    entry->routine = std::move(routine);
    Entry* raw = entry.get();
    _entries.push_back(std::move(entry));
    Weak<Component> self(this);
    // First step, now.
    Entry* outer = _resuming;
    _resuming = raw;
    bool alive = true;
    try {
        Routine::Handle h = raw->routine.GetHandle();
        h.promise().suspendFrame = -1;
        alive = StepRoutine(h);
        if (h.done() && h.promise().error) Report(h.promise().error, this);
    } catch (...) {
        Report(std::current_exception(), this);
        alive = false;
    }
    _resuming = outer;
    RoutineHandle handle{raw->id, self};
    if (!alive || raw->stop) {
        auto it = std::find_if(_entries.begin(), _entries.end(), [raw](auto& e) { return e.get() == raw; });
        if (it != _entries.end() && !_ticking) _entries.erase(it);
        else raw->stop = true;
        return alive ? handle : RoutineHandle{};
    }
    return handle;
}

void RoutineHost::StopRoutine(const RoutineHandle& handle) {
    if (!handle) return;
    for (auto it = _entries.begin(); it != _entries.end(); ++it) {
        if ((*it)->id != handle.id) continue;
        if (_resuming == it->get() || _ticking) {
            (*it)->stop = true;  // freed after its step returns
        } else {
            _entries.erase(it);
        }
        return;
    }
}

void RoutineHost::StopRoutine(Routine::Handle started) {
    for (auto& e : _entries)
        if (e->started == started) {
            StopRoutine(RoutineHandle{e->id, Weak<Component>(this)});
            return;
        }
}

void RoutineHost::StopAllRoutines() {
    if (_ticking || _resuming) {
        for (auto& e : _entries) e->stop = true;
        return;
    }
    _entries.clear();
}

bool RoutineHost::IsRunning(const RoutineHandle& handle) const {
    for (auto& e : _entries)
        if (e->id == handle.id && !e->stop) return true;
    return false;
}

std::size_t RoutineHost::RunningCount() const {
    std::size_t n = 0;
    for (auto& e : _entries) n += e->stop ? 0 : 1;
    return n;
}

void RoutineHost::OnDestroy() { StopAllRoutines(); }

void RoutineHost::Tick() {
    _ticking = true;
    Weak<Component> self(this);
    // Routines started during this pass wait for the next frame.
    const std::size_t count = _entries.size();
    for (std::size_t i = 0; i < count && i < _entries.size(); ++i) {
        Entry* e = _entries[i].get();
        if (e->stop) continue;
        _resuming = e;
        try {
            Routine::Handle h = e->routine.GetHandle();
            if (!StepRoutine(h)) {
                if (h.promise().error) Report(h.promise().error, this);
                e->stop = true;
            }
        } catch (...) {
            Report(std::current_exception(), this);
            e->stop = true;
        }
        _resuming = nullptr;
    }
    _ticking = false;
    std::erase_if(_entries, [](const std::unique_ptr<Entry>& e) { return e->stop; });
}

void RoutineHost::TickAll() {
    // Hosts may appear or be destroyed during the pass.
    std::vector<Weak<Component>> hosts;
    for (RoutineHost* h : Hosts()) hosts.emplace_back(h);
    for (auto& w : hosts) {
        auto* h = static_cast<RoutineHost*>(w.Get());
        if (!h || h->IsDestroyed()) continue;
        if (!h->IsActiveAndEnabled()) continue;
        h->Tick();
    }
}

}  // namespace engine
