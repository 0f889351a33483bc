/*
 * Keeps weak references to marked objects and components in two lists, one for the next pass and
 * one with due times, and separates running the destroy callbacks from freeing memory. Process
 * passes due entries to Object::Destroy, then finishes the immediate list batch by batch. What is
 * finished waits in the dead lists until a pass clears them.
 */
#include "engine/core/DestroyQueue.h"

#include <algorithm>
#include <limits>

#include "engine/core/Object.h"

namespace engine::detail {
namespace {
// One of obj and comp is set and the other stays empty; due matters only in the delayed list.
struct Pending {
    Weak<Object> obj;
    Weak<Component> comp;
    double due = 0.0;
};
struct State {
    std::vector<Pending> now;
    std::vector<Pending> delayed;
    std::vector<std::unique_ptr<Object>> deadObjects;
    std::vector<std::unique_ptr<Component>> deadComponents;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

void DestroyQueue::Add(Object* obj) { S().now.push_back({Weak<Object>(obj), {}, 0.0}); }
void DestroyQueue::Add(Component* comp) { S().now.push_back({{}, Weak<Component>(comp), 0.0}); }
void DestroyQueue::AddDelayed(Object* obj, double due) { S().delayed.push_back({Weak<Object>(obj), {}, due}); }
void DestroyQueue::AddDelayed(Component* comp, double due) {
    S().delayed.push_back({{}, Weak<Component>(comp), due});
}
void DestroyQueue::FinishNow(Object* obj) { FinishObject(obj, S().deadObjects); }

void DestroyQueue::Process(double nowRealtime) {
    auto& s = S();
    // Memory of what was finished earlier (outside this pass) goes first.
    s.deadObjects.clear();
    s.deadComponents.clear();
    for (auto it = s.delayed.begin(); it != s.delayed.end();) {
        if (it->due <= nowRealtime) {
            if (auto* o = it->obj.Get()) Object::Destroy(o);
            if (auto* c = it->comp.Get()) Object::Destroy(c);
            it = s.delayed.erase(it);
        } else {
            ++it;
        }
    }
    // Callbacks may destroy more; keep going until nothing is pending.
    while (!s.now.empty()) {
        // Moved out first: a callback that marks something appends to now, which could invalidate
        // this loop's iterators. The addition is taken by the next round.
        auto batch = std::move(s.now);
        s.now.clear();
        for (auto& p : batch) {
            if (auto* c = p.comp.Get()) FinishComponent(c, s.deadComponents);
            if (auto* o = p.obj.Get()) FinishObject(o, s.deadObjects);
        }
    }
    s.deadComponents.clear();
    s.deadObjects.clear();
    ReleaseUnloadedScenes();
}

double DestroyQueue::NextDue() {
    const auto& s = S();
    // Finished items not yet freed also count as work, so a FinishNow between passes makes the
    // next one due at once.
    if (!s.now.empty() || !s.deadObjects.empty() || !s.deadComponents.empty())
        return -std::numeric_limits<double>::infinity();
    double due = std::numeric_limits<double>::infinity();
    for (const Pending& p : s.delayed) due = std::min(due, p.due);
    return due;
}

bool DestroyQueue::Empty() { return S().now.empty() && S().delayed.empty(); }

void DestroyQueue::Clear() {
    auto& s = S();
    s.now.clear();
    s.delayed.clear();
    s.deadObjects.clear();
    s.deadComponents.clear();
}

}  // namespace engine::detail
