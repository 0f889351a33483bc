#pragma once
// Deferred destruction: objects and components marked during a frame are
// destroyed (callbacks, then memory) when the frame loop calls Process().

#include <memory>
#include <vector>

namespace engine {
class Object;
class Component;

namespace detail {

void FinishObject(Object* obj, std::vector<std::unique_ptr<Object>>& graveyard);
void FinishComponent(Component* comp, std::vector<std::unique_ptr<Component>>& graveyard);

// Frees scenes unloaded earlier; their objects are already destroyed.
void ReleaseUnloadedScenes();

class DestroyQueue {
public:
    static void Add(Object* obj);
    static void Add(Component* comp);
    static void AddDelayed(Object* obj, double dueRealtime);
    static void AddDelayed(Component* comp, double dueRealtime);
    // Runs the destroy callbacks now; memory is freed at the next Process().
    static void FinishNow(Object* obj);
    // Destroys what is due; frees what was finished earlier.
    static void Process(double nowRealtime);
    static bool Empty();
    // When Process() next has something to do, in the real time of its
    // calls: -infinity for now, +infinity for never.
    static double NextDue();
    static void Clear();
};

}  // namespace detail
}  // namespace engine
