#pragma once
// The mesh of a sprite's shape (SpriteDef) in a rectangle: its fill or
// gradient, its border and the antialiasing fringe for its placement.

#include <SDL.h>

#include "engine/canvas/Geometry.h"
#include "engine/render/ShapeMesh.h"
#include "engine/render/SpriteDef.h"

namespace engine::render {

// A colour as SDL's 8-bit channels, each rounded and kept to 0..255.
SDL_Color ToSdlColor(const Color& c);

// The gradient's colour at a point of the rectangle.
Color GradientAt(const Color& from, const Color& to, GradientDirection dir, const Rect& r, Vec2 p);

// Appends the shape over rect (local units, y up). ppu: pixels per local
// unit of the placement, which sets the fringe and the corner segments;
// axisAligned: the placement keeps edges along pixel rows and columns, where
// plain rectangles need no fringe. Every colour is multiplied by item(p).
void AddSpriteShape(Mesh& m, const SpriteDef& d, const Rect& rect, float ppuMultiplier, float ppu, bool axisAligned,
                    const ColorFn& item);

}  // namespace engine::render
