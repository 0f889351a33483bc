/*
 * Turns the JSON looks asset into UiLook values and hands them out by name. The first Get makes
 * Lib load the asset and pass each entry through ReadLook, where absent fields keep the defaults
 * of UiLook. Later calls only search the map, which is not changed after loading, so the returned
 * references stay valid.
 */
#include "ui/templates/UiLook.h"

#include <map>
#include <optional>

#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/json/Json.h"
#include "runtime/extensions/StringExtensions.h"

namespace lm {
namespace {

// Accepts only an array of exactly two readable numbers; [560] gives nullopt, and the caller then
// keeps its own default.
std::optional<engine::Vec2> ReadVec2(const engine::Json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_array() || it->size() != 2) return std::nullopt;
    const auto x = engine::JsonFloat((*it)[0]);
    const auto y = engine::JsonFloat((*it)[1]);
    if (!x || !y) return std::nullopt;
    return engine::Vec2{*x, *y};
}

// Names match exactly, case included; an absent or unknown one gives the fallback.
engine::TextAnchor ReadAlign(const std::string& name, engine::TextAnchor fallback) {
    static const std::map<std::string, engine::TextAnchor> kNames = {
        {"UpperLeft", engine::TextAnchor::UpperLeft},     {"UpperCenter", engine::TextAnchor::UpperCenter},
        {"UpperRight", engine::TextAnchor::UpperRight},   {"MiddleLeft", engine::TextAnchor::MiddleLeft},
        {"MiddleCenter", engine::TextAnchor::MiddleCenter}, {"MiddleRight", engine::TextAnchor::MiddleRight},
        {"LowerLeft", engine::TextAnchor::LowerLeft},     {"LowerCenter", engine::TextAnchor::LowerCenter},
        {"LowerRight", engine::TextAnchor::LowerRight}};
    auto it = kNames.find(name);
    return it == kNames.end() ? fallback : it->second;
}

UiLook ReadLook(const engine::Json& j) {
    UiLook look;
    if (!j.is_object()) return look;
    auto colour = [&](const char* key, engine::Color fallback) {
        const std::string text = engine::JsonGet<std::string>(j, key, "");
        return text.empty() ? fallback : StringExtensions::ToColor(text);
    };
    look.sprite = engine::JsonGet<std::string>(j, "sprite", "");
    look.color = colour("color", look.color);
    look.size = ReadVec2(j, "size").value_or(look.size);
    look.raycast = engine::JsonGet(j, "raycast", look.raycast);
    look.font = engine::JsonGet<std::string>(j, "font", "");
    look.fontSize = engine::JsonGet(j, "fontSize", look.fontSize);
    look.textColor = colour("textColor", look.textColor);
    look.align = ReadAlign(engine::JsonGet<std::string>(j, "align", ""), look.align);
    look.icon = engine::JsonGet<std::string>(j, "icon", "");
    // Has to follow the reading of size, as the default icon is 0.6 of it: a size of [560, 170]
    // gives an icon of 336 by 102.
    look.iconSize = ReadVec2(j, "iconSize").value_or(look.size * 0.6f);
    look.iconColor = colour("iconColor", look.iconColor);
    return look;
}

struct Library {
    bool loaded = false;
    // The transparent comparator lets find take a string_view without building a string.
    std::map<std::string, UiLook, std::less<>> looks;
    UiLook fallback;
};

Library& Lib() {
    static Library lib;
    if (!lib.loaded) {
        // Set before loading, so a missing or malformed asset is tried once and not on each Get;
        // the map then stays empty and lookups return the default look.
        lib.loaded = true;
        if (auto j = engine::Resources::LoadJson(UiLook::kResourceName)) {
            auto it = j->find("looks");
            if (j->is_object() && it != j->end() && it->is_object())
                for (const auto& [name, value] : it->items()) lib.looks.emplace(name, ReadLook(value));
            else
                engine::Log::Error("[UiLook] \"{}\" has no object \"looks\"", UiLook::kResourceName);
        }
    }
    return lib;
}

}  // namespace

const UiLook& UiLook::Get(std::string_view name) {
    Library& lib = Lib();
    if (auto it = lib.looks.find(name); it != lib.looks.end()) return it->second;
    engine::Log::Warning("[UiLook] no look named '{}'", name);
    return lib.fallback;
}

}  // namespace lm
