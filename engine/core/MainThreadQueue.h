#pragma once
// The main-thread action queue: any thread posts, the frame loop drains it in
// order once per frame on the main thread. Actions posted during a drain run
// in the same drain. An action that throws is logged; the rest still run.

#include <functional>

namespace engine {

class MainThreadQueue {
public:
    // Any thread.
    static void Post(std::function<void()> action);
    // Main thread: runs queued actions until the queue is empty; returns how many ran.
    static int Drain();
    static bool Empty();
    // Drops every queued action (also the rest of a drain under way).
    static void Clear();
    // Whether the caller runs on the main thread (the thread that started the process).
    static bool IsMainThread();

    // A loop that sleeps while nothing is queued: between BeginRest and
    // EndRest a post makes the returned descriptor readable (-1 when none
    // could be made: then the loop must not sleep long). BeginRest returns
    // after the rest has begun, so a post that Empty() missed still wakes it.
    static int BeginRest();
    static void EndRest();
    static bool Resting();
};

}  // namespace engine
