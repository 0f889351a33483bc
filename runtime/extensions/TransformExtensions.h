#pragma once
// Setters that change one component of a UI rectangle's placement and keep
// the others, a pivot change that keeps the rectangle in place on screen, and
// a lookup of a descendant by path.
//
// The canvas is flat: positions and scales have x and y only, so the
// three-component scale setters keep x and y.

#include <stdexcept>
#include <string_view>

#include "engine/canvas/Geometry.h"

namespace engine {
class Object;
class RectTransform;
}  // namespace engine

namespace lm {

// What FindPath throws when a part of the path has no such child.
class MissingObjectError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TransformExtensions {
public:
    // x or y of the size delta (the size relative to the anchors).
    static void SetWidthDelta(engine::RectTransform& rect, float width);
    static void SetHeightDelta(engine::RectTransform& rect, float height);
    // x or y of the anchored position.
    static void SetAnchorPositionX(engine::RectTransform& rect, float x);
    static void SetAnchorPositionY(engine::RectTransform& rect, float y);
    // x or y of the lower-left or upper-right anchor.
    static void SetAnchorMinX(engine::RectTransform& rect, float x);
    static void SetAnchorMinY(engine::RectTransform& rect, float y);
    static void SetAnchorMaxX(engine::RectTransform& rect, float x);
    static void SetAnchorMaxY(engine::RectTransform& rect, float y);
    // Both anchors on one axis, the minimum first.
    static void SetAnchorMinMaxX(engine::RectTransform& rect, float x);
    static void SetAnchorMinMaxY(engine::RectTransform& rect, float y);
    // Offsets from the anchors: left and bottom as given, right and top
    // negated (the distance in from the right or top edge).
    static void SetLeft(engine::RectTransform& rect, float left);
    static void SetBottom(engine::RectTransform& rect, float bottom);
    static void SetRight(engine::RectTransform& rect, float right);
    static void SetTop(engine::RectTransform& rect, float top);

    // x or y of the local position (in the parent's space) or of the world position.
    static void SetLocalPositionX(engine::RectTransform& rect, float x);
    static void SetLocalPositionY(engine::RectTransform& rect, float y);
    static void SetPositionX(engine::RectTransform& rect, float x);
    static void SetPositionY(engine::RectTransform& rect, float y);

    // Local scale (s, s), (x, y) or from a vector.
    static void SetScale2D(engine::RectTransform& rect, float s);
    static void SetScale2D(engine::RectTransform& rect, float x, float y);
    static void SetScale2D(engine::RectTransform& rect, engine::Vec2 v);
    // Local scale (s, s, s), (x, y, z) or from a vector; z has no axis here.
    static void SetScale(engine::RectTransform& rect, float s);
    static void SetScale(engine::RectTransform& rect, float x, float y, float z);
    static void SetScale(engine::RectTransform& rect, engine::Vec3 v);

    // Sets the pivot and moves the rectangle back to where it was, whatever
    // its anchors, rotation and scale; nothing for an absent rectangle.
    static void SetPivot(engine::RectTransform* rect, engine::Vec2 pivot);

    // Walks the path's non-empty parts ("/"-separated) through direct
    // children by name; an empty path gives the node itself. A part with no
    // such child throws MissingObjectError.
    static engine::Object* FindPath(engine::Object* node, std::string_view path);
};

}  // namespace lm
