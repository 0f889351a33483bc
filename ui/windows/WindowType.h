#pragma once
// A window class as the window manager knows it before any window of it is
// built: its key (the class's kTypeName), its type for messages, and the test
// that a built window is one (a window of a derived class counts).

#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "ui/windows/BaseWindow.h"

namespace lm {

struct WindowType {
    std::string_view key;
    const std::type_info* type = nullptr;
    bool (*isInstance)(const BaseWindow&) = nullptr;

    template <typename T>
    static WindowType Of() {
        static_assert(std::is_base_of_v<BaseWindow, T>, "a window type derives from BaseWindow");
        return {T::kTypeName, &typeid(T), [](const BaseWindow& w) { return dynamic_cast<const T*>(&w) != nullptr; }};
    }

    bool Is(const BaseWindow& window) const { return isInstance && isInstance(window); }
    // "lm::OopsWindow".
    std::string TypeName() const;
};

}  // namespace lm
