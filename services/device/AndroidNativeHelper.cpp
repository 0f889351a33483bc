/*
 * Caches the Android activity, its window and the SDK level, each fetched on first use and kept
 * until ResetState.
 */
#include "services/device/AndroidNativeHelper.h"

#include <utility>

#include "engine/core/Log.h"

namespace lm::Tools {

engine::native::ActivityHandle AndroidNativeHelper::_activity;
engine::native::WindowHandle AndroidNativeHelper::_window;
std::int32_t AndroidNativeHelper::_currentSdk = -1;

engine::native::ActivityHandle AndroidNativeHelper::Activity() {
    // An empty handle is not kept as an answer: the next call asks again.
    if (!_activity) _activity = engine::native::AndroidActivity().CurrentActivity();
    return _activity;
}

engine::native::WindowHandle AndroidNativeHelper::Window() {
    if (!_window) {
        const auto activity = Activity();
        if (activity) _window = engine::native::AndroidActivity().GetWindow(activity);
    }
    return _window;
}

std::int32_t AndroidNativeHelper::AndroidSDKInt() {
    // -1 marks a level not read yet.
    if (_currentSdk == -1) _currentSdk = engine::native::AndroidActivity().SdkInt();
    return _currentSdk;
}

void AndroidNativeHelper::RunOnAndroidUiThread(std::function<void()> action) {
    // Without an activity the action is neither run nor queued, so the caller must not rely on it
    // having run.
    const auto activity = Activity();
    if (!activity) {
        engine::Log::Warning("[AndroidNativeHelper] no activity: the action is dropped");
        return;
    }
    engine::native::AndroidActivity().CallWithRunnable(activity, RUN_ON_UI_THREAD, std::move(action));
}

// Clears all three together, because the window was obtained from the cached activity.
void AndroidNativeHelper::ResetState() {
    _activity = {};
    _window = {};
    _currentSdk = -1;
}

}  // namespace lm::Tools
