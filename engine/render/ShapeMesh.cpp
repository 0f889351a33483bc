/*
 * Builds triangle meshes from outlines and cuts them down to the visible part of a filled image.
 * The outline functions return counter-clockwise points without repeating the first at the end;
 * AddConvex and AddBand wrap around and rely on that direction, because Miters takes the outward
 * side from it. ClipToFill expresses a fill as half-planes, one for a straight fill and pairs
 * forming wedges for a radial one, and ClipMesh does the cutting. Triangles come in both windings,
 * so code working on them must not depend on orientation.
 */
#include "engine/render/ShapeMesh.h"

#include <algorithm>
#include <cmath>

namespace engine::render {
namespace {
constexpr float kPi = 3.14159265358979f;

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
// Positive when b lies counter-clockwise from a (y up); its size is twice the area of the triangle
// they span.
float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
Vec2 Normalize(Vec2 v) {
    const float l = v.Length();
    // A zero-length edge gets a zero normal instead of a division by zero.
    return l > 1e-9f ? v / l : Vec2{};
}
// Outward normal of a counter-clockwise edge a -> b.
Vec2 EdgeNormal(Vec2 a, Vec2 b) { return Normalize({b.y - a.y, a.x - b.x}); }

// Per vertex: the offset that moves the outline out by one unit (miter).
std::vector<Vec2> Miters(const std::vector<Vec2>& pts) {
    const std::size_t n = pts.size();
    std::vector<Vec2> out(n);
    auto same = [](Vec2 a, Vec2 b) { return std::fabs(a.x - b.x) < 1e-6f && std::fabs(a.y - b.y) < 1e-6f; };
    for (std::size_t i = 0; i < n; ++i) {
        // Looks past coincident points for the nearest distinct neighbour on each side. A rounded
        // rectangle with radius 0 repeats each corner, and all the copies must get the same offset
        // to stay together.
        std::size_t j = i, k = i;
        for (std::size_t s = 1; s < n; ++s) {
            j = (i + n - s) % n;
            if (!same(pts[j], pts[i])) break;
        }
        for (std::size_t s = 1; s < n; ++s) {
            k = (i + s) % n;
            if (!same(pts[k], pts[i])) break;
        }
        // All points coincide, so there is no direction to move in and the offset stays zero.
        if (same(pts[j], pts[i]) || same(pts[k], pts[i])) continue;
        const Vec2 n1 = EdgeNormal(pts[j], pts[i]);
        const Vec2 n2 = EdgeNormal(pts[i], pts[k]);
        // For a square corner with normals (0,-1) and (1,0) the dot product is 0 and the offset
        // (1,-1), which moves both edges out by exactly one. The floor of 0.25 keeps sharp spikes
        // short: no offset gets longer than about 2.83.
        const float denom = std::max(0.25f, 1.0f + Dot(n1, n2));
        out[i] = (n1 + n2) / denom;
    }
    return out;
}

int AddVertex(Mesh& m, Vec2 p, Color c, Vec2 uv = {}) {
    m.vertices.push_back({p, c, uv});
    return static_cast<int>(m.vertices.size()) - 1;
}
void Tri(Mesh& m, int a, int b, int c) { m.indices.insert(m.indices.end(), {a, b, c}); }

MeshVertex Lerp(const MeshVertex& a, const MeshVertex& b, float t) {
    return {Vec2::Lerp(a.pos, b.pos, t), Color::Lerp(a.color, b.color, t), Vec2::Lerp(a.uv, b.uv, t)};
}

// Half-planes of the convex wedge between two angles (degrees, lo < hi,
// hi - lo <= 180) around c, in the space where q = (p - c) / s.
std::vector<HalfPlane> Wedge(Vec2 c, Vec2 s, float lo, float hi) {
    auto dir = [](float deg) { return Vec2{std::cos(deg * kPi / 180.0f), std::sin(deg * kPi / 180.0f)}; };
    // Left of ray lo: cross(d, q) >= 0; right of ray hi: cross(d, q) <= 0.
    auto plane = [&](Vec2 d, float sign) {
        // This is cross(d, q) written out in p, which puts the division by s into the normal; both
        // parts of s must be non-zero. Scaling makes 45 degrees point at the corner of the box
        // that s spans, whatever its proportions.
        const Vec2 n{-d.y / s.x * sign, d.x / s.y * sign};
        return HalfPlane{n, Dot(n, c)};
    };
    return {plane(dir(lo), 1.0f), plane(dir(hi), -1.0f)};
}
}  // namespace

void Mesh::Append(const Mesh& other) {
    // Taken before the insert: with 4 vertices already here, the other mesh's index 2 becomes 6.
    const int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    for (int i : other.indices) indices.push_back(base + i);
}

std::vector<Vec2> RectOutline(const Rect& r) {
    return {{r.xMin(), r.yMin()}, {r.xMax(), r.yMin()}, {r.xMax(), r.yMax()}, {r.xMin(), r.yMax()}};
}

std::vector<Vec2> RoundedRectOutline(const Rect& r, float radius, int segments) {
    radius = std::clamp(radius, 0.0f, std::min(r.width, r.height) * 0.5f);
    segments = std::max(1, segments);
    std::vector<Vec2> out;
    out.reserve(static_cast<std::size_t>(4 * (segments + 1)));
    // Bottom right, top right, top left, bottom left, matching the start angles below so that the
    // outline runs counter-clockwise.
    const Vec2 centres[4] = {{r.xMax() - radius, r.yMin() + radius},
                             {r.xMax() - radius, r.yMax() - radius},
                             {r.xMin() + radius, r.yMax() - radius},
                             {r.xMin() + radius, r.yMin() + radius}};
    const float starts[4] = {-90, 0, 90, 180};
    for (int c = 0; c < 4; ++c) {
        // Both ends of each quarter are emitted, 4 * (segments + 1) points in all, and the
        // straight sides are the edges between neighbouring corners. The count depends on segments
        // alone, so two outlines made with the same number can be paired by AddBand.
        for (int i = 0; i <= segments; ++i) {
            const float a = (starts[c] + 90.0f * static_cast<float>(i) / static_cast<float>(segments)) * kPi / 180.0f;
            out.push_back({centres[c].x + std::cos(a) * radius, centres[c].y + std::sin(a) * radius});
        }
    }
    return out;
}

std::vector<Vec2> EllipseOutline(const Rect& r, int quarterSegments) {
    const int n = 4 * std::max(2, quarterSegments);
    std::vector<Vec2> out;
    out.reserve(static_cast<std::size_t>(n));
    const Vec2 c = r.center();
    for (int i = 0; i < n; ++i) {
        // Starts at the bottom and stops one step short of the full turn.
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n) - kPi * 0.5f;
        out.push_back({c.x + std::cos(a) * r.width * 0.5f, c.y + std::sin(a) * r.height * 0.5f});
    }
    return out;
}

int SegmentsFor(float radiusPixels) {
    // The gap between a chord and its arc grows with radius / segments², so a square root keeps it
    // about level, near an eighth of a pixel, until the cap. A radius of 4 gives 4 segments, 100
    // gives 16 and 400 reaches 32.
    return std::clamp(static_cast<int>(std::ceil(std::sqrt(std::max(0.0f, radiusPixels)) * 1.6f)), 2, 32);
}

void AddConvex(Mesh& m, const std::vector<Vec2>& outline, Vec2 inside, const ColorFn& color, float feather) {
    const std::size_t n = outline.size();
    if (n < 3) return;
    // Without a feather the offsets are zero, so the rim lies on the outline itself.
    const std::vector<Vec2> miter = feather > 0 ? Miters(outline) : std::vector<Vec2>(n);
    const float h = feather * 0.5f;
    const int centre = AddVertex(m, inside, color(inside));
    std::vector<int> in(n), out(n);
    for (std::size_t i = 0; i < n; ++i) {
        // With a feather of 1 the solid rim sits 0.5 inside the outline and the clear one 0.5
        // outside, so alpha is about half on the outline.
        const Vec2 p = outline[i] - miter[i] * h;
        in[i] = AddVertex(m, p, color(p));
        if (feather > 0) {
            const Vec2 q = outline[i] + miter[i] * h;
            // Only alpha drops to 0. With straight alpha the fringe must keep its colour, or it
            // would blend towards another one as it fades. The colour function is therefore also
            // asked about points outside the outline.
            Color c = color(q);
            c.a = 0;
            out[i] = AddVertex(m, q, c);
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        // A fan from one point covers the shape only if that point sees every edge, hence the
        // convex outline.
        Tri(m, centre, in[i], in[j]);
        if (feather > 0) {
            Tri(m, in[i], out[i], out[j]);
            Tri(m, in[i], out[j], in[j]);
        }
    }
}

void AddBand(Mesh& m, const std::vector<Vec2>& outer, const std::vector<Vec2>& inner, const ColorFn& color,
             float feather) {
    const std::size_t n = outer.size();
    // Point i of one outline is joined to point i of the other, so unequal counts draw nothing.
    if (n < 3 || inner.size() != n) return;
    const std::vector<Vec2> mo = feather > 0 ? Miters(outer) : std::vector<Vec2>(n);
    const std::vector<Vec2> mi = feather > 0 ? Miters(inner) : std::vector<Vec2>(n);
    const float h = feather * 0.5f;
    std::vector<int> oIn(n), oOut(n), iIn(n), iOut(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Both miters point away from the centre, so the signs differ: the outer edge moves in and
        // the inner edge moves out. A band 10 wide with a feather of 1 keeps 9 solid.
        const Vec2 a = outer[i] - mo[i] * h;
        const Vec2 b = inner[i] + mi[i] * h;
        oIn[i] = AddVertex(m, a, color(a));
        iIn[i] = AddVertex(m, b, color(b));
        if (feather > 0) {
            const Vec2 q = outer[i] + mo[i] * h;
            const Vec2 r = inner[i] - mi[i] * h;
            Color cq = color(q), cr = color(r);
            cq.a = 0;
            cr.a = 0;
            oOut[i] = AddVertex(m, q, cq);
            iOut[i] = AddVertex(m, r, cr);
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        Tri(m, oIn[i], iIn[i], iIn[j]);
        Tri(m, oIn[i], iIn[j], oIn[j]);
        if (feather > 0) {
            Tri(m, oIn[i], oOut[i], oOut[j]);
            Tri(m, oIn[i], oOut[j], oIn[j]);
            Tri(m, iIn[i], iOut[j], iOut[i]);
            Tri(m, iIn[i], iIn[j], iOut[j]);
        }
    }
}

void AddQuad(Mesh& m, const Rect& r, const Rect& uv, const ColorFn& color) {
    const Vec2 p[4] = {{r.xMin(), r.yMin()}, {r.xMax(), r.yMin()}, {r.xMax(), r.yMax()}, {r.xMin(), r.yMax()}};
    // Positions run upwards but v runs downwards, so the bottom corners take the largest v.
    const Vec2 t[4] = {{uv.xMin(), uv.yMax()}, {uv.xMax(), uv.yMax()}, {uv.xMax(), uv.yMin()}, {uv.xMin(), uv.yMin()}};
    int idx[4];
    for (int i = 0; i < 4; ++i) idx[i] = AddVertex(m, p[i], color(p[i]), t[i]);
    Tri(m, idx[0], idx[1], idx[2]);
    Tri(m, idx[0], idx[2], idx[3]);
}

Mesh ClipMesh(const Mesh& mesh, const std::vector<HalfPlane>& region) {
    Mesh out;
    std::vector<MeshVertex> poly, next;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        // The triangle is cut by one half-plane after another, each working on the polygon the
        // last one left. A cut adds at most one corner, so two planes leave up to five.
        poly = {mesh.vertices[static_cast<std::size_t>(mesh.indices[t])],
                mesh.vertices[static_cast<std::size_t>(mesh.indices[t + 1])],
                mesh.vertices[static_cast<std::size_t>(mesh.indices[t + 2])]};
        for (const HalfPlane& h : region) {
            next.clear();
            for (std::size_t i = 0; i < poly.size(); ++i) {
                const MeshVertex& a = poly[i];
                const MeshVertex& b = poly[(i + 1) % poly.size()];
                const float da = Dot(h.normal, a.pos) - h.offset;
                const float db = Dot(h.normal, b.pos) - h.offset;
                if (da >= 0) next.push_back(a);
                // The edge crosses the line where the distance reaches 0: da = 3 and db = -1 give
                // t = 0.75. The signs differ here, so the divisor cannot be 0.
                if ((da >= 0) != (db >= 0)) next.push_back(Lerp(a, b, da / (da - db)));
            }
            poly.swap(next);
            if (poly.size() < 3) break;
        }
        if (poly.size() < 3) continue;
        float twiceArea = 0;
        for (std::size_t i = 0; i < poly.size(); ++i) twiceArea += Cross(poly[i].pos, poly[(i + 1) % poly.size()].pos);
        if (std::fabs(twiceArea) < 1e-6f) continue;  // cut down to a line or a point
        const int base = static_cast<int>(out.vertices.size());
        out.vertices.insert(out.vertices.end(), poly.begin(), poly.end());
        for (std::size_t i = 1; i + 1 < poly.size(); ++i)
            Tri(out, base, base + static_cast<int>(i), base + static_cast<int>(i + 1));
    }
    return out;
}

Mesh ClipToFill(const Mesh& mesh, const Rect& r, FillMethod method, int origin, float amount, bool clockwise) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    // A full fill skips the clipping, so the fringe outside the rectangle survives on all sides.
    if (amount >= 1.0f) return mesh;
    if (amount <= 0.0f) return {};
    switch (method) {
        case FillMethod::Horizontal:
            // Origin 1 fills from the far edge: x from 0 to 200 at 0.25 keeps x >= 150. Other
            // origins keep x <= 50, written with a negated normal because a HalfPlane keeps the
            // larger side.
            if (origin == 1) return ClipMesh(mesh, {{{1, 0}, r.xMax() - amount * r.width}});
            return ClipMesh(mesh, {{{-1, 0}, -(r.xMin() + amount * r.width)}});
        case FillMethod::Vertical:
            if (origin == 1) return ClipMesh(mesh, {{{0, 1}, r.yMax() - amount * r.height}});
            return ClipMesh(mesh, {{{0, -1}, -(r.yMin() + amount * r.height)}});
        default:
            break;
    }
    Vec2 c, s;
    float lo = 0, hi = 0;  // the whole range, counter-clockwise
    float start = 0;       // where a clockwise fill starts
    // Wraps any origin into 0..3, negative ones too: -1 becomes 3 and 5 becomes 1.
    const int o = ((origin % 4) + 4) % 4;
    if (method == FillMethod::Radial360) {
        c = r.center();
        s = {r.width * 0.5f, r.height * 0.5f};
        // Bottom, right, top, left.
        const float starts[4] = {-90, 0, 90, 180};
        start = starts[o];
        lo = start - 360;
        hi = start;
    } else if (method == FillMethod::Radial180) {
        // The pivot is the middle of the bottom, right, top or left edge, and the half turn faces
        // into the rectangle. The scale is half the length of that edge and the full depth away
        // from it.
        const Vec2 centres[4] = {{r.center().x, r.yMin()}, {r.xMax(), r.center().y}, {r.center().x, r.yMax()},
                                 {r.xMin(), r.center().y}};
        const Vec2 scales[4] = {{r.width * 0.5f, r.height}, {r.width, r.height * 0.5f}, {r.width * 0.5f, r.height},
                                {r.width, r.height * 0.5f}};
        const float los[4] = {0, 90, 180, -90};
        c = centres[o];
        s = scales[o];
        lo = los[o];
        hi = lo + 180;
    } else {
        // The pivot is a corner: bottom left, top left, top right, bottom right. Scaling by the
        // whole size puts 45 degrees on the diagonal.
        const Vec2 corners[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
        const float los[4] = {0, -90, 180, 90};
        c = corners[o];
        s = {r.width, r.height};
        lo = los[o];
        hi = lo + 90;
    }
    // Wedge divides by both parts of s.
    if (s.x <= 0 || s.y <= 0) return {};
    const float sweep = (hi - lo) * amount;
    // A clockwise fill begins at hi and runs down. Radial360 from the top at 0.25 has the range
    // -270 to 90, so it keeps 0 to 90, the top right quarter.
    float a = clockwise ? hi - sweep : lo;
    const float b = clockwise ? hi : lo + sweep;
    Mesh out;
    // Two half-planes can only bound a convex wedge, so the sweep is cut into steps of up to 90
    // degrees; 270 takes three. The tolerance stops rounding from adding a sliver at the end.
    while (a < b - 1e-4f) {
        const float e = std::min(b, a + 90.0f);
        out.Append(ClipMesh(mesh, Wedge(c, s, a, e)));
        a = e;
    }
    return out;
}

float MeshArea(const Mesh& mesh) {
    float area = 0;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const Vec2 a = mesh.vertices[static_cast<std::size_t>(mesh.indices[t])].pos;
        const Vec2 b = mesh.vertices[static_cast<std::size_t>(mesh.indices[t + 1])].pos;
        const Vec2 c = mesh.vertices[static_cast<std::size_t>(mesh.indices[t + 2])].pos;
        // Absolute values keep opposite windings from cancelling. Overlaps count twice, and a
        // fringe counts in full whatever its alpha.
        area += std::fabs(Cross(b - a, c - a)) * 0.5f;
    }
    return area;
}

}  // namespace engine::render
