#pragma once
// Triangle meshes of the drawn sprites, in the local space of a rectangle
// (y up): outlines of rectangles, rounded rectangles and ellipses, convex
// fills and bands with an antialiasing fringe, textured quads, and the
// clipping that filled images (horizontal, vertical, radial fills) apply.
// Colours are straight (not premultiplied) alpha.

#include <functional>
#include <vector>

#include "engine/canvas/Geometry.h"
#include "engine/canvas/graphics/Image.h"

namespace engine::render {

struct MeshVertex {
    Vec2 pos;
    Color color;
    Vec2 uv;
};

struct Mesh {
    std::vector<MeshVertex> vertices;
    std::vector<int> indices;  // three per triangle
    bool empty() const { return indices.empty(); }
    void Append(const Mesh& other);
};

using ColorFn = std::function<Color(Vec2)>;

// Counter-clockwise outlines.
std::vector<Vec2> RectOutline(const Rect& r);
// The radius is kept to half the shorter side; each corner gets `segments` edges.
std::vector<Vec2> RoundedRectOutline(const Rect& r, float radius, int segments);
// The ellipse inscribed in the rectangle, 4 x quarterSegments edges.
std::vector<Vec2> EllipseOutline(const Rect& r, int quarterSegments);
// Corner segments for a radius of that many pixels.
int SegmentsFor(float radiusPixels);

// A convex outline filled from a point inside it. With feather > 0 the edge
// fades to transparent over that width (half inside, half outside).
void AddConvex(Mesh& mesh, const std::vector<Vec2>& outline, Vec2 inside, const ColorFn& color, float feather);
// The band between two outlines of the same point count (a ring, a border).
void AddBand(Mesh& mesh, const std::vector<Vec2>& outer, const std::vector<Vec2>& inner, const ColorFn& color,
             float feather);
// A quad over r with texture coordinates uv (0..1, v down).
void AddQuad(Mesh& mesh, const Rect& r, const Rect& uv, const ColorFn& color);

// Keeps the side of the line where dot(normal, p) >= offset.
struct HalfPlane {
    Vec2 normal;
    float offset = 0;
};
// The parts of the triangles inside every half-plane.
Mesh ClipMesh(const Mesh& mesh, const std::vector<HalfPlane>& region);
// What a filled image shows of a mesh drawn over rect.
Mesh ClipToFill(const Mesh& mesh, const Rect& rect, FillMethod method, int origin, float amount, bool clockwise);

// The summed area of the triangles (tests, coverage checks).
float MeshArea(const Mesh& mesh);

}  // namespace engine::render
