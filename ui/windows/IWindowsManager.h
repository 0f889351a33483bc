#pragma once
// What screens use of the window manager. The typed forms are thin wrappers
// over virtual forms keyed by the window class's kTypeName, so a screen can
// be tested with a fake manager.
//
//   auto* oops = windows.OpenWindow<OopsWindow>();
//   oops->Initialize(retry, {});
//   windows.Close<LoadingWindow>();

#include <functional>
#include <memory>

#include "engine/tween/Sequence.h"
#include "ui/windows/WindowType.h"

namespace lm {

class WindowsConfig;

class IWindowsManager {
public:
    virtual ~IWindowsManager() = default;

    // The window of type T, hidden, initialised and not on the stack: the
    // kept one when there is one, else a new one from its template. Throws
    // WindowConfigurationError when T has no template.
    template <typename T>
    T* GetWindow() {
        return static_cast<T*>(GetWindow(WindowType::Of<T>()));
    }
    // GetWindow, then the callback (when given), then the animated show.
    template <typename T>
    T* OpenWindow(const std::function<void(T*)>& callbackBeforeShow = {}) {
        T* window = GetWindow<T>();
        if (callbackBeforeShow) callbackBeforeShow(window);
        ShowWindow(window);
        return window;
    }
    // Closes the first window of type T from the bottom of the stack; an
    // empty sequence when none is open.
    template <typename T>
    engine::Sequence Close() {
        return CloseFirst(WindowType::Of<T>());
    }
    template <typename T>
    bool IsOpened() const {
        return IsOpened(WindowType::Of<T>());
    }

    virtual BaseWindow* GetWindow(const WindowType& type) = 0;
    virtual engine::Sequence CloseFirst(const WindowType& type) = 0;
    virtual bool IsOpened(const WindowType& type) const = 0;

    virtual void SetWindowsConfig(std::shared_ptr<WindowsConfig> windowsConfig) = 0;
    virtual engine::Sequence ShowWindow(BaseWindow* window) = 0;
    virtual void ShowFastWindow(BaseWindow* window) = 0;
    virtual engine::Sequence Close(BaseWindow* window) = 0;
    virtual void CloseFast(BaseWindow* window) = 0;
    virtual engine::Sequence CloseAll(bool competeActiveShowCloseAnimation) = 0;
    virtual void CloseAllFast() = 0;
    virtual BaseWindow* TopWindow() const = 0;
    virtual int TopOrder() const = 0;
    virtual bool IsOpenedAny() const = 0;
    virtual engine::Sequence ShowOrHideShadow(float endValue) = 0;
    virtual void ShowOrHideShadowWhileOpenWindow(BaseWindow* window, bool isShow) = 0;
};

}  // namespace lm
