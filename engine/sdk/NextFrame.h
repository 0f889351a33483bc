#pragma once
// Completion of a stand-in's asynchronous work: the action runs on the main
// thread at the start of the next frame (before the main-thread queue
// drains), never inside the call that scheduled it and never in the same
// frame. Actions run in the order they were scheduled; one that throws is
// logged and the rest still run.

#include <functional>

namespace engine::sdk {

class NextFrame {
public:
    static void Run(std::function<void()> action);
    // Actions still waiting for their frame.
    static std::size_t PendingCount();
    // Drops every waiting action (a simulated restart of the services).
    static void Clear();
};

}  // namespace engine::sdk
