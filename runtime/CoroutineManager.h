#pragma once
// The process-wide host of resumable routines: a component on a hidden
// persistent object "CoroutineManager", created on first use.

#include "engine/routine/Routine.h"

namespace lm {

class CoroutineManager : public engine::RoutineHost {
public:
    static bool Exists();
    // Starts the routine; its first step runs inside this call.
    static engine::RoutineHandle StartCoroutineStatic(engine::Routine routine);
    static void StopCoroutineStatic(const engine::RoutineHandle& handle);
    // Stops the routine started from this coroutine (the routine object itself).
    static void StopCoroutineStatic(engine::Routine::Handle routine);

    static CoroutineManager* Instance();

private:
    static CoroutineManager* _instance;
};

}  // namespace lm
