#pragma once
// The windows configuration: the window templates the game opens, in the
// order of the asset "WindowsConfig" ({"_windows": ["Windows/OopsWindow", ...]}).
// A window type's template is the first of the list that is that type (a
// template of a derived type counts), found once and remembered by name.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ui/windows/WindowType.h"

namespace lm {

class WindowsConfig {
public:
    static constexpr const char* kResourceName = "WindowsConfig";

    explicit WindowsConfig(std::vector<std::string> windows) : _windows(std::move(windows)) {}
    // The shipped asset; none (logged) when it is missing or not a list of names.
    static std::optional<WindowsConfig> Load();

    template <typename T>
    std::optional<std::string> GetWindow(const std::string& windowName) {
        return GetWindow(WindowType::Of<T>(), windowName);
    }
    // The template name for the type, or none.
    std::optional<std::string> GetWindow(const WindowType& type, const std::string& windowName);

    const std::vector<std::string>& Windows() const { return _windows; }

private:
    std::vector<std::string> _windows;
    std::map<std::string, std::string> _windowsById;
};

}  // namespace lm
