#pragma once
// The values of a template's JSON asset (colours, sizes, timings) with
// typed getters that fall back to the builder's own value for a missing or
// ill-typed member. A missing asset gives every fallback.
//
//   TemplateValues values("Board/Cell");
//   text->SetColor(values.GetColor("capitalCharColor", engine::Color::Black()));

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/canvas/Geometry.h"
#include "engine/json/Json.h"

namespace Client {

class TemplateValues {
public:
    explicit TemplateValues(const std::string& name);
    // Values given as they are (empty when they are not an object).
    static TemplateValues FromValues(engine::Json values);

    const engine::Json& Values() const { return _values; }
    // The member as values of its own.
    TemplateValues Child(std::string_view key) const;
    // The members of an array member, each as values of its own.
    std::vector<TemplateValues> Children(std::string_view key) const;

    float GetFloat(std::string_view key, float fallback) const;
    std::string GetString(std::string_view key, const std::string& fallback) const;
    bool GetBool(std::string_view key, bool fallback) const;
    // "#RRGGBB" or "#RRGGBBAA".
    engine::Color GetColor(std::string_view key, engine::Color fallback) const;
    // [x, y].
    engine::Vec2 GetVec2(std::string_view key, engine::Vec2 fallback) const;
    // An array of colour texts; entries that are not texts are skipped.
    std::vector<engine::Color> GetColors(std::string_view key) const;
    // An array of [from, to] colour pairs.
    std::vector<std::pair<engine::Color, engine::Color>> GetColorPairs(std::string_view key) const;
    std::vector<std::string> GetStrings(std::string_view key) const;

private:
    TemplateValues() = default;
    engine::Json _values;
};

}  // namespace Client
