#pragma once
// Handles of the Android activity (engine/native/AndroidActivity.h): the
// activity, its window and the SDK level, each read once and then kept (a
// null handle is asked again next time), and actions run on the activity's
// UI thread. Main thread only.

#include <cstdint>
#include <functional>

#include "engine/native/AndroidActivity.h"

namespace lm::Tools {

class AndroidNativeHelper {
public:
    static constexpr const char* RUN_ON_UI_THREAD = "runOnUiThread";

    static engine::native::ActivityHandle Activity();
    static engine::native::WindowHandle Window();
    static std::int32_t AndroidSDKInt();
    // Hands the action to the activity's UI thread; without an activity it
    // is dropped with a log line.
    static void RunOnAndroidUiThread(std::function<void()> action);

    // Forgets the kept handles, as a new process would start.
    static void ResetState();

private:
    static engine::native::ActivityHandle _activity;
    static engine::native::WindowHandle _window;
    static std::int32_t _currentSdk;
};

}  // namespace lm::Tools
