/*
 * Builds one mesh from a list of drawn shapes: each outline is made around the origin, turned
 * about its own centre, moved to its scaled position and added with its tinted colour.
 */
#include "engine/render/SkeletonMesh.h"

#include <algorithm>
#include <cmath>

namespace engine::render {
namespace {
constexpr float kPi = 3.14159265358979f;

// Red is the top byte and alpha the lowest: 0xFF800040 gives about 1, 0.5, 0, 0.25.
Color FromRgba(std::uint32_t v) {
    return {static_cast<float>((v >> 24) & 0xffu) / 255.0f, static_cast<float>((v >> 16) & 0xffu) / 255.0f,
            static_cast<float>((v >> 8) & 0xffu) / 255.0f, static_cast<float>(v & 0xffu) / 255.0f};
}
}  // namespace

Mesh PoseMesh(const std::vector<media::DrawnShape>& pose, float scale, const ColorFn& tint, float ppu) {
    Mesh mesh;
    const float feather = ppu > 0 ? 1.0f / ppu : 0.0f;
    for (const media::DrawnShape& s : pose) {
        const float w = s.w * scale, h = s.h * scale;
        // The negated tests also drop a NaN size, which a plain "<= 0" would let through.
        if (!(w > 0) || !(h > 0)) continue;
        const Rect box{-w * 0.5f, -h * 0.5f, w, h};
        std::vector<Vec2> outline =
            s.kind == "rect" ? RectOutline(box) : EllipseOutline(box, SegmentsFor(std::max(w, h) * 0.5f * ppu));
        const float angle = s.rotation * kPi / 180.0f;
        const float c = std::cos(angle), n = std::sin(angle);
        const Vec2 centre{s.x * scale, s.y * scale};
        for (Vec2& p : outline) p = {centre.x + c * p.x - n * p.y, centre.y + n * p.x + c * p.y};
        const Color own = FromRgba(s.rgba);
        AddConvex(
            mesh, outline, centre, [&](Vec2 p) { return own * tint(p); }, feather);
    }
    return mesh;
}

}  // namespace engine::render
