/*
 * Reads the list of window templates from the JSON asset and picks the template for a requested
 * window type. The choice is made from the records in WindowTemplates, so nothing is built to
 * answer, and each answer is remembered under the window name.
 */
#include "ui/windows/WindowsConfig.h"

#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "ui/windows/WindowTemplates.h"

namespace lm {
namespace {
bool IsA(const std::string& templateName, const WindowType& type) {
    const WindowTemplates::Record* record = WindowTemplates::Find(templateName);
    return record && record->Is(type);
}
}  // namespace

std::optional<WindowsConfig> WindowsConfig::Load() {
    auto j = engine::Resources::LoadJson(kResourceName);
    if (!j) return std::nullopt;
    auto it = j->find("_windows");
    if (!j->is_object() || it == j->end() || !it->is_array()) {
        engine::Log::Error("[WindowsConfig] \"{}\" has no list \"_windows\"", kResourceName);
        return std::nullopt;
    }
    std::vector<std::string> windows;
    // One entry that is not a string rejects the whole list; no partial configuration is returned.
    for (const auto& entry : *it) {
        if (!entry.is_string()) {
            engine::Log::Error("[WindowsConfig] \"{}\" lists something that is not a template name", kResourceName);
            return std::nullopt;
        }
        windows.push_back(entry.get<std::string>());
    }
    return WindowsConfig(std::move(windows));
}

// List order decides: if both a derived window's template and the base's own fit the type, the
// earlier one is taken. A failed search stores nothing, so the next call searches again.
std::optional<std::string> WindowsConfig::GetWindow(const WindowType& type, const std::string& windowName) {
    if (!_windowsById.contains(windowName)) {
        for (const std::string& templateName : _windows) {
            if (IsA(templateName, type)) {
                _windowsById[windowName] = templateName;
                break;
            }
        }
        if (!_windowsById.contains(windowName)) return std::nullopt;
    }
    const std::string& stored = _windowsById[windowName];
    // The name may have been remembered for another type. It is then answered with none; the list
    // is not searched a second time.
    if (IsA(stored, type)) return stored;
    return std::nullopt;
}

}  // namespace lm
