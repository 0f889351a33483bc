#pragma once
// The one loader of shipped resources by name: "Configs/ScriptablePaths" reads
// <assets>/Resources/Configs/ScriptablePaths.json. Configuration overrides
// (from --config) are merged into JSON assets of the same name.

#include <optional>
#include <string>
#include <string_view>

#include "engine/json/Json.h"

namespace engine {

class Resources {
public:
    // The raw bytes of "<name><extension>" under Resources/, or nullopt.
    static std::optional<std::string> LoadText(const std::string& name, const std::string& extension = ".json");
    // The JSON asset with its overrides merged; nullopt with a log line when
    // it is missing, unreadable or not JSON (and no override names it).
    static std::optional<Json> LoadJson(const std::string& name);
    static bool Exists(const std::string& name, const std::string& extension = ".json");

    // An object whose members name assets; each member is merged into that
    // asset (JSON merge patch). Replaces earlier overrides.
    static void SetOverrides(Json overrides);
    static const Json& Overrides();
    // Reads an override file; false with a message when it is not a JSON object.
    static bool LoadOverridesFile(const std::string& path, std::string* error);
    // The overrides an override file's text holds: nullopt when it is not a
    // JSON object (or nests deeper than kMaxJsonDepth).
    static std::optional<Json> ParseOverrides(std::string_view text);

    // A resource name is a relative path without "..": anything else is refused.
    static bool IsValidName(const std::string& name);
};

}  // namespace engine
