// The meshes of drawn shapes and the parts filled images keep of them,
// checked by their areas.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/ShapeMesh.h"

using namespace engine::render;
using engine::FillMethod;
using engine::Rect;
using engine::Vec2;

namespace {
const ColorFn kWhite = [](Vec2) { return engine::Color::White(); };
constexpr float kPi = 3.14159265f;

// The last argument of AddConvex is the width of the soft edge. At 0 there is none, so the mesh
// covers exactly the rectangle and can stand as the uncut shape whose share the fill cases
// measure.
Mesh Square(const Rect& r) {
    Mesh m;
    AddConvex(m, RectOutline(r), r.center(), kWhite, 0);
    return m;
}

TEST(ShapeMesh, ShapesCoverTheirAreas) {
    const Rect r{10, 20, 200, 100};
    EXPECT_NEAR(MeshArea(Square(r)), 20000, 0.5f);

    Mesh ellipse;
    AddConvex(ellipse, EllipseOutline(r, 16), r.center(), kWhite, 0);
    // The outline is a polygon with straight edges, so its area misses the true ellipse's by a
    // little. One percent of about 15708 allows some 157.
    EXPECT_NEAR(MeshArea(ellipse), kPi * 100 * 50, kPi * 100 * 50 * 0.01f);

    Mesh rounded;
    AddConvex(rounded, RoundedRectOutline(r, 20, 12), r.center(), kWhite, 0);
    // Each corner loses a 20 x 20 square less a quarter disc, and the four together lose (4 - pi)
    // * 400, about 343. That leaves about 19657 of the 20000.
    EXPECT_NEAR(MeshArea(rounded), 20000 - (4 - kPi) * 400, 20);
    Mesh clamped;
    AddConvex(clamped, RoundedRectOutline({0, 0, 100, 40}, 500, 12), {50, 20}, kWhite, 0);
    // A radius of 500 is cut to 20, half of the height 40. What remains is a 60 x 40 middle and
    // two half discs of radius 20, about 3657 in all.
    EXPECT_NEAR(MeshArea(clamped), 60 * 40 + kPi * 400, 10) << "the radius stops at half the shorter side";

    const Rect sq{0, 0, 100, 100};
    Mesh ring;
    AddBand(ring, EllipseOutline(sq, 16), EllipseOutline({20, 20, 60, 60}, 16), kWhite, 0);
    EXPECT_NEAR(MeshArea(ring), kPi * (2500 - 900), kPi * 1600 * 0.01f);

    // The antialiasing fringe adds half its width around the outline.
    Mesh feathered;
    AddConvex(feathered, RectOutline(sq), sq.center(), kWhite, 2);
    // A fringe 2 wide reaches 1 beyond each side, so 100 becomes 102 both ways. MeshArea counts
    // the fringe's triangles like the others, whatever their alpha.
    EXPECT_NEAR(MeshArea(feathered), 102 * 102, 1);
}

TEST(ShapeMesh, FilledImagesKeepTheirShareOfTheShape) {
    const Rect r{0, 0, 100, 100};
    const Mesh sq = Square(r);
    // A negative x in inside or outside means there is no such point to check, as when nothing or
    // everything is kept. Y grows upwards in these points.
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        bool clockwise;
        float area;
        Vec2 inside, outside;
    };
    // Amounts are shares of the whole 100 x 100 shape, so 0.25 gives 2500. A radial fill of 0.125
    // from the top sweeps 45 degrees clockwise and keeps the triangle (50, 50), (50, 100), (100,
    // 100): 1250, with (60, 90) inside it and (90, 60) not.
    const Case cases[] = {
        {FillMethod::Horizontal, 0, 0.25f, true, 2500, {10, 50}, {40, 50}},
        {FillMethod::Horizontal, 1, 0.25f, true, 2500, {90, 50}, {60, 50}},
        {FillMethod::Vertical, 0, 0.4f, true, 4000, {50, 10}, {50, 60}},
        {FillMethod::Vertical, 1, 0.4f, true, 4000, {50, 90}, {50, 40}},
        // From the top, clockwise: the upper-right quarter first.
        {FillMethod::Radial360, 2, 0.25f, true, 2500, {75, 75}, {25, 75}},
        {FillMethod::Radial360, 2, 0.25f, false, 2500, {25, 75}, {75, 75}},
        {FillMethod::Radial360, 0, 0.5f, true, 5000, {25, 50}, {75, 50}},
        {FillMethod::Radial360, 2, 0.75f, true, 7500, {25, 25}, {25, 75}},
        {FillMethod::Radial360, 2, 0.125f, true, 1250, {60, 90}, {90, 60}},
        {FillMethod::Radial180, 0, 0.5f, true, 5000, {25, 50}, {75, 50}},
        {FillMethod::Radial90, 0, 0.5f, true, 5000, {20, 80}, {80, 20}},
        {FillMethod::Horizontal, 0, 0.0f, true, 0, {-1, -1}, {50, 50}},
        {FillMethod::Radial360, 1, 1.0f, true, 10000, {50, 50}, {-1, -1}},
    };
    // A point lies in a triangle when it is on the same side of all three edges. Both signs are
    // accepted, so the winding of the triangles does not matter, and a point on an edge counts as
    // inside.
    auto contains = [](const Mesh& m, Vec2 p) {
        for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
            const Vec2 a = m.vertices[m.indices[t]].pos, b = m.vertices[m.indices[t + 1]].pos,
                       c = m.vertices[m.indices[t + 2]].pos;
            auto side = [](Vec2 p0, Vec2 p1, Vec2 q) { return (p1.x - p0.x) * (q.y - p0.y) - (p1.y - p0.y) * (q.x - p0.x); };
            // When the corners of a triangle coincide, all three side values below are 0 and it
            // would seem to contain any point, so slivers left by a cut are passed over.
            if (std::fabs(side(a, b, c)) < 1e-6f) continue;  // no area
            const float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
            if ((d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0)) return true;
        }
        return false;
    };
    for (const auto& c : cases) {
        const Mesh m = ClipToFill(sq, r, c.method, c.origin, c.amount, c.clockwise);
        const std::string what = "method " + std::to_string(static_cast<int>(c.method)) + " origin " +
                                 std::to_string(c.origin) + " amount " + std::to_string(c.amount) +
                                 (c.clockwise ? " cw" : " ccw");
        EXPECT_NEAR(MeshArea(m), c.area, 1.0f) << what;
        if (c.inside.x >= 0) {
            EXPECT_TRUE(contains(m, c.inside)) << what;
        }
        if (c.outside.x >= 0) {
            EXPECT_FALSE(contains(m, c.outside)) << what;
        }
    }
}

TEST(ShapeMesh, ClippingInterpolatesColoursAlongTheCut) {
    Mesh m;
    AddQuad(m, {0, 0, 100, 10}, {0, 0, 1, 1}, [](Vec2 p) { return engine::Color{p.x / 100, 0, 0, 1}; });
    // The half plane keeps the points where -x is at least -50, which is x up to 50.
    const Mesh half = ClipMesh(m, {{{-1, 0}, -50}});
    float maxRed = 0, maxU = 0;
    for (const auto& v : half.vertices) {
        maxRed = std::max(maxRed, v.color.r);
        maxU = std::max(maxU, v.uv.x);
    }
    // The cut makes new corners at x = 50, halfway between red 0 and red 1 and between u 0 and u
    // 1. Corners that copied an end instead would give a maximum of 0 or 1.
    EXPECT_NEAR(maxRed, 0.5f, 1e-4f);
    EXPECT_NEAR(maxU, 0.5f, 1e-4f);
}

}  // namespace
