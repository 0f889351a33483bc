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
#include <limits>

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

    // A hook runs in its phase of every frame. `due` tells when it next has
    // work of its own, in Time::realtimeSinceStartup() seconds (kNever: only
    // after something else ran); a hook without one has work every frame.
    static HookId AddHook(FramePhase phase, std::function<void()> hook, std::function<double()> due = {});
    static void RemoveHook(HookId id);

    static constexpr double kNever = std::numeric_limits<double>::infinity();
    // The earliest real time (Time::realtimeSinceStartup() seconds) at which
    // a frame has anything to run: the current time or earlier while any
    // Update is awake, any LateUpdate, routine, tween or queued action is
    // there, a component has yet to start or a pause or focus change waits;
    // else the first task delay, delayed destruction, resting Update's wake
    // or hook that falls due; kNever when none will. A loop may leave out the
    // frames before it (Time::SkipFrames): they would have run nothing.
    static double NextWork();

    static void RequestQuit(int exitCode = 0);
    static bool QuitRequested();
    static int ExitCode();

    // Stops the worker pool, destroys every scene and object, frees the task
    // frames that never ended and clears the queues (end of process, tests).
    static void Shutdown();
};

}  // namespace engine
