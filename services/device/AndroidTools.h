#pragma once
// The current Android activity (engine/native/AndroidActivity.h), read once
// and then kept; a null answer is asked again next time. Main thread only.

#include "engine/native/AndroidActivity.h"

namespace lm {

class AndroidTools {
public:
    static engine::native::ActivityHandle Activity();

    // Forgets the kept activity, as a new process would start.
    static void ResetState();

private:
    static engine::native::ActivityHandle _activity;
};

}  // namespace lm
