#pragma once
// Setters that change one component of a scene node's placement or of a UI
// rectangle and keep the others, a pivot change that keeps the rectangle in
// place on screen, and a lookup of a descendant by path.
//
// The setters are templates over the placement type. A UI rectangle offers
//   sizeDelta(), anchoredPosition(), anchorMin(), anchorMax(), offsetMin(),
//   offsetMax(), pivot(), size(), localPosition()
// with the matching Set...(vector) members; a scene node offers
//   localPosition(), position(), localScale()
// with their setters. Vectors have float members x and y (and z where the
// placement has a third axis).

#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {
class Object;
}

namespace lm {

// What FindPath throws when a part of the path has no such child.
class MissingObjectError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TransformExtensions {
public:
    template <typename R>
    static void SetWidthDelta(R& rect, float width) {
        auto v = rect.sizeDelta();
        v.x = width;
        rect.SetSizeDelta(v);
    }
    template <typename R>
    static void SetHeightDelta(R& rect, float height) {
        auto v = rect.sizeDelta();
        v.y = height;
        rect.SetSizeDelta(v);
    }
    template <typename R>
    static void SetAnchorPositionX(R& rect, float x) {
        auto v = rect.anchoredPosition();
        v.x = x;
        rect.SetAnchoredPosition(v);
    }
    template <typename R>
    static void SetAnchorPositionY(R& rect, float y) {
        auto v = rect.anchoredPosition();
        v.y = y;
        rect.SetAnchoredPosition(v);
    }
    template <typename R>
    static void SetAnchorMinX(R& rect, float x) {
        auto v = rect.anchorMin();
        v.x = x;
        rect.SetAnchorMin(v);
    }
    template <typename R>
    static void SetAnchorMinY(R& rect, float y) {
        auto v = rect.anchorMin();
        v.y = y;
        rect.SetAnchorMin(v);
    }
    template <typename R>
    static void SetAnchorMaxX(R& rect, float x) {
        auto v = rect.anchorMax();
        v.x = x;
        rect.SetAnchorMax(v);
    }
    template <typename R>
    static void SetAnchorMaxY(R& rect, float y) {
        auto v = rect.anchorMax();
        v.y = y;
        rect.SetAnchorMax(v);
    }
    // Both anchors on one axis, the minimum first.
    template <typename R>
    static void SetAnchorMinMaxX(R& rect, float x) {
        SetAnchorMinX(rect, x);
        SetAnchorMaxX(rect, x);
    }
    template <typename R>
    static void SetAnchorMinMaxY(R& rect, float y) {
        SetAnchorMinY(rect, y);
        SetAnchorMaxY(rect, y);
    }
    // Offsets from the parent's edges: left and bottom as given, right and
    // top negated (the distance in from the right or top edge).
    template <typename R>
    static void SetLeft(R& rect, float left) {
        auto v = rect.offsetMin();
        v.x = left;
        rect.SetOffsetMin(v);
    }
    template <typename R>
    static void SetBottom(R& rect, float bottom) {
        auto v = rect.offsetMin();
        v.y = bottom;
        rect.SetOffsetMin(v);
    }
    template <typename R>
    static void SetRight(R& rect, float right) {
        auto v = rect.offsetMax();
        v.x = -right;
        rect.SetOffsetMax(v);
    }
    template <typename R>
    static void SetTop(R& rect, float top) {
        auto v = rect.offsetMax();
        v.y = -top;
        rect.SetOffsetMax(v);
    }

    template <typename N>
    static void SetLocalPositionX(N& node, float x) {
        auto v = node.localPosition();
        v.x = x;
        node.SetLocalPosition(v);
    }
    template <typename N>
    static void SetLocalPositionY(N& node, float y) {
        auto v = node.localPosition();
        v.y = y;
        node.SetLocalPosition(v);
    }
    template <typename N>
    static void SetPositionX(N& node, float x) {
        auto v = node.position();
        v.x = x;
        node.SetPosition(v);
    }
    template <typename N>
    static void SetPositionY(N& node, float y) {
        auto v = node.position();
        v.y = y;
        node.SetPosition(v);
    }

    // Local scale (s, s, 1), (x, y, 1) or from a two-component vector.
    template <typename N>
    static void SetScale2D(N& node, float s) {
        SetScale(node, s, s, 1.0f);
    }
    template <typename N>
    static void SetScale2D(N& node, float x, float y) {
        SetScale(node, x, y, 1.0f);
    }
    template <typename N, typename V>
        requires requires(V v) { v.x; v.y; }
    static void SetScale2D(N& node, const V& v) {
        SetScale(node, v.x, v.y, 1.0f);
    }
    // Local scale (s, s, s), (x, y, z) or from a three-component vector. A
    // placement without a third axis keeps x and y only.
    template <typename N>
    static void SetScale(N& node, float s) {
        SetScale(node, s, s, s);
    }
    template <typename N>
    static void SetScale(N& node, float x, float y, float z) {
        auto v = node.localScale();
        v.x = x;
        v.y = y;
        if constexpr (requires { v.z; }) v.z = z;
        node.SetLocalScale(v);
    }
    template <typename N, typename V>
        requires requires(V v) { v.x; v.y; v.z; }
    static void SetScale(N& node, const V& v) {
        SetScale(node, v.x, v.y, v.z);
    }

    // Sets the pivot and moves the local position by size x (new - old pivot),
    // so the rectangle stays where it is; nothing for an absent rectangle.
    template <typename R, typename V>
    static void SetPivot(R* rect, const V& pivot) {
        if (!rect) return;
        const auto size = rect->size();
        const auto old = rect->pivot();
        auto newPivot = old;
        newPivot.x = pivot.x;
        newPivot.y = pivot.y;
        rect->SetPivot(newPivot);
        auto pos = rect->localPosition();
        pos.x += size.x * (pivot.x - old.x);
        pos.y += size.y * (pivot.y - old.y);
        rect->SetLocalPosition(pos);
    }

    // Walks the path's non-empty parts ("/"-separated) through direct
    // children by name; an empty path gives the node itself. A part with no
    // such child throws MissingObjectError.
    static engine::Object* FindPath(engine::Object* node, std::string_view path);
};

}  // namespace lm
