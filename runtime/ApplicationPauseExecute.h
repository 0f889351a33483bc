#pragma once
// Relays the app's pause, resume and focus changes as static events: the
// pause event at once, inside the engine's notification; resume and focus
// through the main-thread action queue, so they arrive on the next frame.
// A component on the persistent object "ApplicationPauseExecute", created by
// the first subscriber.

#include "engine/core/Object.h"
#include "runtime/CreatingEvent.h"

namespace lm {

class ApplicationPauseExecute : public engine::Component {
    static void CheckInstance();

public:
    // Adding a handler creates the listener; removing one does not.
    static inline CreatingEvent<> OnApplicationPauseEvent{&ApplicationPauseExecute::CheckInstance};
    static inline CreatingEvent<> OnApplicationUnpauseEvent{&ApplicationPauseExecute::CheckInstance};
    // Has focus.
    static inline CreatingEvent<bool> OnApplicationFocusEvent{&ApplicationPauseExecute::CheckInstance};

    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnDestroy() override;

private:
    static inline ApplicationPauseExecute* _instance = nullptr;
};

}  // namespace lm
