#pragma once
// What a sprite name stands for: a drawn shape, an icon glyph, or both (the
// icon over the shape). See SpriteLibrary.h for the data file.

#include <optional>
#include <string>

#include "engine/canvas/Geometry.h"
#include "engine/canvas/graphics/GradientEffect.h"

namespace engine::render {

enum class ShapeKind { None, Rect, RoundedRect, Circle, Ring, Stroke };

struct ShapeGradient {
    Color from = Color::White();
    Color to = Color::White();
    GradientDirection direction = GradientDirection::Vertical;
};

struct SpriteDef {
    std::string name;
    std::optional<Vec2> size;  // native size in canvas units

    ShapeKind shape = ShapeKind::None;
    float radius = 0;     // rounded rectangle corners
    float thickness = 0;  // ring band
    Color fill = Color::White();
    std::optional<ShapeGradient> gradient;  // replaces fill
    float outlineWidth = 0;                 // a border inside the shape's edge
    Color outlineColor = Color::Black();

    std::optional<char32_t> icon;  // a glyph of iconFont
    std::string iconFont;
    Color iconColor = Color::White();
    float iconScale = 1.0f;  // the glyph's em as a share of the rectangle's shorter side
};

}  // namespace engine::render
