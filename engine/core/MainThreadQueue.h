#pragma once
// The main-thread action queue: any thread posts, the frame loop drains it in
// order once per frame on the main thread. Actions posted during a drain run
// in the same drain. An action that throws is logged; the rest still run.

#include <functional>

namespace engine {

class MainThreadQueue {
public:
    static void Post(std::function<void()> action);
    // Runs queued actions until the queue is empty; returns how many ran.
    static int Drain();
    static bool Empty();
    static void Clear();
};

}  // namespace engine
