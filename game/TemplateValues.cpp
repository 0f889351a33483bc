/*
 * Reads typed settings out of one JSON object that is held by value. Both ways of building an
 * instance make sure the held value is an object, so a failed load behaves like an empty set of
 * values. The getters look a member up by key, check its type and convert it, giving the caller's
 * fallback or an empty list when that fails. Nested objects and arrays are copied into instances
 * of their own, so lookups can be chained without null checks.
 */
#include "game/TemplateValues.h"

#include <utility>

#include "engine/io/Resources.h"
#include "runtime/extensions/StringExtensions.h"

namespace Client {
namespace {

// The pointer refers into j, so it holds only while j lives and is unchanged. Null stands for both
// a missing key and a j that is not an object.
const engine::Json* Member(const engine::Json& j, std::string_view key) {
    if (!j.is_object()) return nullptr;
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

}  // namespace

TemplateValues::TemplateValues(const std::string& name) {
    if (auto j = engine::Resources::LoadJson(name); j && j->is_object()) _values = std::move(*j);
    // Catches a missing asset and one whose root is, say, an array: from here on the value is an
    // object.
    if (!_values.is_object()) _values = engine::Json::object();
}

TemplateValues TemplateValues::FromValues(engine::Json values) {
    TemplateValues asset;
    asset._values = values.is_object() ? std::move(values) : engine::Json::object();
    return asset;
}

// A missing member and one that is not an object both give empty values, so every getter on the
// result falls back.
TemplateValues TemplateValues::Child(std::string_view key) const {
    const engine::Json* m = Member(_values, key);
    return FromValues(m ? *m : engine::Json::object());
}

// An element that is not an object becomes an empty entry and is not skipped, so positions match
// the array's.
std::vector<TemplateValues> TemplateValues::Children(std::string_view key) const {
    std::vector<TemplateValues> out;
    const engine::Json* m = Member(_values, key);
    if (m && m->is_array())
        for (const auto& e : *m) out.push_back(FromValues(e));
    return out;
}

float TemplateValues::GetFloat(std::string_view key, float fallback) const {
    return engine::JsonGet<float>(_values, key, fallback);
}

std::string TemplateValues::GetString(std::string_view key, const std::string& fallback) const {
    return engine::JsonGet<std::string>(_values, key, fallback);
}

bool TemplateValues::GetBool(std::string_view key, bool fallback) const {
    return engine::JsonGet<bool>(_values, key, fallback);
}

// The fallback covers only a missing or non-text member; any text goes to ToColor and its result
// is returned.
engine::Color TemplateValues::GetColor(std::string_view key, engine::Color fallback) const {
    const engine::Json* m = Member(_values, key);
    if (!m || !m->is_string()) return fallback;
    return lm::StringExtensions::ToColor(m->get<std::string>());
}

// All or nothing: [4, 8] gives {4, 8}, while [4], [4, 8, 1] and [4, "8"] give the whole fallback.
engine::Vec2 TemplateValues::GetVec2(std::string_view key, engine::Vec2 fallback) const {
    const engine::Json* m = Member(_values, key);
    if (!m || !m->is_array() || m->size() != 2 || !(*m)[0].is_number() || !(*m)[1].is_number()) return fallback;
    return {(*m)[0].get<float>(), (*m)[1].get<float>()};
}

// Skipped entries close up: an array of text, number, text gives two colours, so an index here may
// differ from the asset's.
std::vector<engine::Color> TemplateValues::GetColors(std::string_view key) const {
    std::vector<engine::Color> out;
    const engine::Json* m = Member(_values, key);
    if (m && m->is_array())
        for (const auto& e : *m)
            if (e.is_string()) out.push_back(lm::StringExtensions::ToColor(e.get<std::string>()));
    return out;
}

// A pair is kept only when it has exactly two entries and both are texts; half a pair is dropped
// whole.
std::vector<std::pair<engine::Color, engine::Color>> TemplateValues::GetColorPairs(std::string_view key) const {
    std::vector<std::pair<engine::Color, engine::Color>> out;
    const engine::Json* m = Member(_values, key);
    if (!m || !m->is_array()) return out;
    for (const auto& e : *m)
        if (e.is_array() && e.size() == 2 && e[0].is_string() && e[1].is_string())
            out.emplace_back(lm::StringExtensions::ToColor(e[0].get<std::string>()),
                             lm::StringExtensions::ToColor(e[1].get<std::string>()));
    return out;
}

std::vector<std::string> TemplateValues::GetStrings(std::string_view key) const {
    std::vector<std::string> out;
    const engine::Json* m = Member(_values, key);
    if (m && m->is_array())
        for (const auto& e : *m)
            if (e.is_string()) out.push_back(e.get<std::string>());
    return out;
}

}  // namespace Client
