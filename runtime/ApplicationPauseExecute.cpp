/*
 * Turns the engine's pause and focus callbacks into static events, through one component that
 * CheckInstance creates on demand.
 */
#include "runtime/ApplicationPauseExecute.h"

#include "engine/core/MainThreadQueue.h"

namespace lm {

void ApplicationPauseExecute::CheckInstance() {
    if (_instance && !_instance->IsDestroyed()) return;
    auto* obj = engine::Object::Create("ApplicationPauseExecute");
    _instance = obj->AddComponent<ApplicationPauseExecute>();
    obj->DontDestroyOnLoad();
}

void ApplicationPauseExecute::OnDestroy() {
    // A stale component that is destroyed late must not clear the pointer to its replacement.
    if (_instance == this) _instance = nullptr;
}

void ApplicationPauseExecute::OnApplicationPause(bool paused) {
    if (paused) {
        // Raised directly, because a queued action might not run before the app is suspended.
        OnApplicationPauseEvent.Invoke();
        return;
    }
    // The subscribers are read when the action runs.
    engine::MainThreadQueue::Post([] { OnApplicationUnpauseEvent.Invoke(); });
}

void ApplicationPauseExecute::OnApplicationFocus(bool focused) {
    engine::MainThreadQueue::Post([focused] { OnApplicationFocusEvent.Invoke(focused); });
}

}  // namespace lm
