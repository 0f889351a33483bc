#pragma once
// The frame loop. One frame:
//   time, input hooks, task delays that fell due, main-thread queue drain
//   (task continuations included), pause/focus delivery, Start + Update,
//   routines, tween hooks, LateUpdate, post-update hooks (layout), deferred
//   destruction, draw hooks.
// Everything that runs inside is isolated: a throwing callback is logged with
// its component's name and the frame goes on.

#include <cstdint>
#include <functional>

namespace engine {

enum class FramePhase { Input, Tweens, PostLateUpdate, Draw };

class App {
public:
    using HookId = std::uint64_t;

    // Runs one frame with the given unscaled frame time in seconds.
    static void RunFrame(float unscaledDelta);

    // Pause and focus changes are delivered after the next frame's queue
    // drain, so what their handlers post runs on the frame after. Several
    // changes arrive in the order reported; a report equal to the current
    // state is no change.
    static void SetPaused(bool paused);
    static void SetFocused(bool focused);
    static bool IsPaused();
    static bool IsFocused();

    static HookId AddHook(FramePhase phase, std::function<void()> hook);
    static void RemoveHook(HookId id);

    static void RequestQuit(int exitCode = 0);
    static bool QuitRequested();
    static int ExitCode();

    // Stops the worker pool, destroys every scene and object, frees the task
    // frames that never ended and clears the queues (end of process, tests).
    static void Shutdown();
};

}  // namespace engine
