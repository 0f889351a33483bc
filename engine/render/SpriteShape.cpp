/*
 * Turns a sprite definition into triangles for a rectangle. AddSpriteShape derives a fringe width
 * and a size scale, then builds outlines at one or two insets through a shared lambda. Solid areas
 * go to AddConvex, rings and borders to AddBand between an outer and an inner outline. Colours are
 * worked out per point, from the gradient or fill, or from the border colour, times the item's
 * colour.
 */
#include "engine/render/SpriteShape.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine::render {
namespace {
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
Rect Inset(const Rect& r, float by) { return {r.x + by, r.y + by, r.width - 2 * by, r.height - 2 * by}; }
}  // namespace

SDL_Color ToSdlColor(const Color& c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }

// t is 0 at `from` and 1 at `to`. Vertical starts at yMin and horizontal at xMin; a side without
// length gives t = 0.
Color GradientAt(const Color& from, const Color& to, GradientDirection dir, const Rect& r, Vec2 p) {
    float t = 0;
    switch (dir) {
        case GradientDirection::Vertical:
            t = r.height > 0 ? (p.y - r.yMin()) / r.height : 0;
            break;
        case GradientDirection::Horizontal:
            t = r.width > 0 ? (p.x - r.xMin()) / r.width : 0;
            break;
        case GradientDirection::Radial: {
            const Vec2 c = r.center();
            const float hx = std::max(r.width * 0.5f, 1e-6f), hy = std::max(r.height * 0.5f, 1e-6f);
            // Distance is measured in half-sizes, so t reaches 1 on the ellipse touching the
            // edges. In a 100 by 50 rectangle, 25 right of the centre gives 0.5; corners exceed 1
            // and are clamped.
            t = Vec2{(p.x - c.x) / hx, (p.y - c.y) / hy}.Length();
            break;
        }
    }
    return Color::Lerp(from, to, std::clamp(t, 0.0f, 1.0f));
}

void AddSpriteShape(Mesh& m, const SpriteDef& d, const Rect& rect, float ppuMultiplier, float ppu, bool axisAligned,
                    const ColorFn& item) {
    // One pixel in local units: at 2 pixels per unit the fringe is 0.5 wide.
    const float feather = ppu <= 0 || (axisAligned && d.shape == ShapeKind::Rect) ? 0.0f : 1.0f / ppu;
    // A larger multiplier makes radius, thickness and border smaller: radius 12 at multiplier 2
    // becomes 6. The floor of 0.01 prevents a division by zero.
    const float scale = 1.0f / std::max(0.01f, ppuMultiplier);
    auto fill = [&](Vec2 p) {
        // The gradient spans the full rectangle even when a border insets the fill, so the border
        // does not shift its colours.
        Color c = d.gradient ? GradientAt(d.gradient->from, d.gradient->to, d.gradient->direction, rect, p) : d.fill;
        return c * item(p);
    };
    // Segment counts come from the rectangle before the inset, so the two outlines of a band are
    // requested with the same count.
    auto outlineOf = [&](const Rect& r, float inset) -> std::vector<Vec2> {
        const Rect q = Inset(r, inset);
        const float full = std::max(r.width, r.height) * 0.5f * ppu;
        switch (d.shape) {
            case ShapeKind::RoundedRect: {
                // The corner radius shrinks with the inset, which keeps the border equally wide
                // around the corners.
                const float rad = std::max(0.0f, d.radius * scale - inset);
                return RoundedRectOutline(q, rad, SegmentsFor(d.radius * scale * ppu));
            }
            case ShapeKind::Stroke:
                return RoundedRectOutline(q, std::min(q.width, q.height) * 0.5f,
                                          SegmentsFor(std::min(r.width, r.height) * 0.5f * ppu));
            case ShapeKind::Circle:
            case ShapeKind::Ring:
                return EllipseOutline(q, SegmentsFor(full));
            default:
                return RectOutline(q);
        }
    };
    if (rect.width <= 0 || rect.height <= 0) return;
    const Vec2 centre = rect.center();
    if (d.shape == ShapeKind::Ring) {
        const float t = std::min(d.thickness * scale, std::min(rect.width, rect.height) * 0.5f);
        // A band that reaches the middle leaves no hole: thickness 10 in a 16 by 40 rectangle is
        // cut to 8 and drawn solid. Rings return before the border code, so an outline has no
        // effect on them.
        if (t >= std::min(rect.width, rect.height) * 0.5f) {
            AddConvex(m, outlineOf(rect, 0), centre, fill, feather);
        } else {
            AddBand(m, outlineOf(rect, 0), outlineOf(rect, t), fill, feather);
        }
        return;
    }
    const float bw = d.outlineWidth * scale;
    if (bw <= 0) {
        AddConvex(m, outlineOf(rect, 0), centre, fill, feather);
        return;
    }
    auto border = [&](Vec2 p) { return d.outlineColor * item(p); };
    // Borders from both sides meet, so no fill would be left and an inset outline would have no
    // area.
    if (bw * 2 >= std::min(rect.width, rect.height)) {
        AddConvex(m, outlineOf(rect, 0), centre, border, feather);
        return;
    }
    AddConvex(m, outlineOf(rect, bw), centre, fill, feather);
    AddBand(m, outlineOf(rect, 0), outlineOf(rect, bw), border, feather);
}

}  // namespace engine::render
