#pragma once
// One window giving way to the next: `from` closes and, once it has hidden,
// T opens (then `init` runs on it). With keepShadow the dimming stays while
// the next window opens.

#include <functional>

#include "ui/windows/BaseWindow.h"
#include "ui/windows/IWindowsManager.h"

namespace lm {

template <typename T>
void CloseThenOpen(BaseWindow& from, IWindowsManager* windows, bool keepShadow, std::function<void(T&)> init = {}) {
    if (!windows) return;
    if (keepShadow) from.IsShadowWaitNewWindow = true;
    from.Close([windows, init = std::move(init)] {
        T* next = windows->OpenWindow<T>();
        if (init && next) init(*next);
    });
}

}  // namespace lm
