/*
 * Keeps one activity bridge for the process and implements its desktop form. Callers go through
 * AndroidActivity(); the desktop methods reject a null handle before doing anything else.
 */
#include "engine/native/AndroidActivity.h"

#include <stdexcept>
#include <string>

#include "engine/core/MainThreadQueue.h"

namespace engine::native {
namespace {
std::shared_ptr<IAndroidActivity>& Current() {
    static std::shared_ptr<IAndroidActivity> a = std::make_shared<DesktopAndroidActivity>();
    return a;
}

void RequireActivity(ActivityHandle activity) {
    if (!activity) throw std::invalid_argument("null activity");
}
}  // namespace

IAndroidActivity& AndroidActivity() { return *Current(); }
void SetAndroidActivity(std::shared_ptr<IAndroidActivity> activity) {
    // Null puts a new desktop bridge back, so Current() always has an object to dereference. A
    // reference taken earlier must not be kept across this call.
    Current() = activity ? std::move(activity) : std::make_shared<DesktopAndroidActivity>();
}

WindowHandle DesktopAndroidActivity::GetWindow(ActivityHandle activity) {
    RequireActivity(activity);
    return kWindow;
}

void DesktopAndroidActivity::CallWithRunnable(ActivityHandle activity, std::string_view method,
                                              std::function<void()> runnable) {
    RequireActivity(activity);
    if (method != "runOnUiThread") throw std::invalid_argument("no activity method '" + std::string(method) + "'");
    // An empty runnable is accepted and posts nothing.
    if (runnable) MainThreadQueue::Post(std::move(runnable));
}

}  // namespace engine::native
