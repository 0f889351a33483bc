#pragma once
// The bridge to the Android activity: the engine player's current activity
// (the static field "currentActivity" of its activity class), the activity's
// window, the SDK level (android.os.Build$VERSION.SDK_INT), and calls of an
// activity method that takes a runnable ("runOnUiThread"). A null handle
// stands for a Java null; a missing class or method throws.
//
// The desktop form has one activity for the process and one window, SDK
// level 0, and runs "runOnUiThread" actions on the main thread through the
// main-thread queue (at its next drain, from any thread).

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace engine::native {

struct ActivityHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const ActivityHandle&) const = default;
};

struct WindowHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const WindowHandle&) const = default;
};

class IAndroidActivity {
public:
    virtual ~IAndroidActivity() = default;
    virtual ActivityHandle CurrentActivity() = 0;
    // The activity's getWindow(); throws for a null activity.
    virtual WindowHandle GetWindow(ActivityHandle activity) = 0;
    virtual int SdkInt() = 0;
    // Calls the activity's method with a runnable that runs `runnable`;
    // throws for a null activity or a method the activity does not have.
    virtual void CallWithRunnable(ActivityHandle activity, std::string_view method, std::function<void()> runnable) = 0;
};

IAndroidActivity& AndroidActivity();
void SetAndroidActivity(std::shared_ptr<IAndroidActivity> activity);

class DesktopAndroidActivity : public IAndroidActivity {
public:
    static constexpr ActivityHandle kActivity{1};
    static constexpr WindowHandle kWindow{1};

    ActivityHandle CurrentActivity() override { return kActivity; }
    WindowHandle GetWindow(ActivityHandle activity) override;
    int SdkInt() override { return 0; }
    void CallWithRunnable(ActivityHandle activity, std::string_view method, std::function<void()> runnable) override;
};

}  // namespace engine::native
