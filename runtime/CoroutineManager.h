#pragma once
// The process-wide host of resumable routines: a component on a hidden
// persistent object "CoroutineManager", created on first use. Every start and
// stop creates the host first when there is no live one. If the host is ever
// destroyed, its routines end and the next call makes a new host.

#include <string>
#include <utility>
#include <vector>

#include "engine/routine/Routine.h"

namespace lm {

class CoroutineManager : public engine::RoutineHost {
public:
    static bool Exists();
    // Starts the routine; its first step runs inside this call. The handle is
    // empty when the routine already finished in that step.
    static engine::RoutineHandle StartCoroutineStatic(engine::Routine routine);
    // Starts the routine under a name, which StopCoroutineStatic(name) stops.
    static engine::RoutineHandle StartCoroutineStatic(const std::string& methodName, engine::Routine routine);
    // A finished routine, or one never started here, is ignored.
    static void StopCoroutineStatic(const engine::RoutineHandle& handle);
    // Stops the routine started from this coroutine (the routine object itself).
    static void StopCoroutineStatic(engine::Routine::Handle routine);
    // Stops every routine started under the name.
    static void StopCoroutineStatic(const std::string& methodName);

    static CoroutineManager* Instance();

private:
    static CoroutineManager* _instance;
    std::vector<std::pair<std::string, engine::RoutineHandle>> _named;
};

}  // namespace lm
