/*
 * Changes single components of a RectTransform's placement, mostly through setters that take both
 * axes, so the other component is read back from the rectangle and written again with the new one.
 * No state is kept between calls; the setters write straight to the rectangle passed in. SetPivot
 * adds a correction that holds the lower-left corner still, and FindPath walks down an object tree
 * by child names.
 */
#include "runtime/extensions/TransformExtensions.h"

#include <fmt/format.h>

#include "engine/canvas/RectTransform.h"
#include "engine/core/Object.h"

namespace lm {

using engine::RectTransform;
using engine::Vec2;

void TransformExtensions::SetWidthDelta(RectTransform& rect, float width) {
    rect.SetSizeDelta({width, rect.sizeDelta().y});
}
void TransformExtensions::SetHeightDelta(RectTransform& rect, float height) {
    rect.SetSizeDelta({rect.sizeDelta().x, height});
}

void TransformExtensions::SetAnchorPositionX(RectTransform& rect, float x) { rect.SetAnchoredPositionX(x); }
void TransformExtensions::SetAnchorPositionY(RectTransform& rect, float y) { rect.SetAnchoredPositionY(y); }

void TransformExtensions::SetAnchorMinX(RectTransform& rect, float x) { rect.SetAnchorMin({x, rect.anchorMin().y}); }
void TransformExtensions::SetAnchorMinY(RectTransform& rect, float y) { rect.SetAnchorMin({rect.anchorMin().x, y}); }
void TransformExtensions::SetAnchorMaxX(RectTransform& rect, float x) { rect.SetAnchorMax({x, rect.anchorMax().y}); }
void TransformExtensions::SetAnchorMaxY(RectTransform& rect, float y) { rect.SetAnchorMax({rect.anchorMax().x, y}); }
// Two separate writes, so between them the rectangle has the new minimum and the old maximum.
void TransformExtensions::SetAnchorMinMaxX(RectTransform& rect, float x) {
    SetAnchorMinX(rect, x);
    SetAnchorMaxX(rect, x);
}
void TransformExtensions::SetAnchorMinMaxY(RectTransform& rect, float y) {
    SetAnchorMinY(rect, y);
    SetAnchorMaxY(rect, y);
}

void TransformExtensions::SetLeft(RectTransform& rect, float left) { rect.SetOffsetMin({left, rect.offsetMin().y}); }
void TransformExtensions::SetBottom(RectTransform& rect, float bottom) {
    rect.SetOffsetMin({rect.offsetMin().x, bottom});
}
// A right of 20 is stored as x = -20; SetTop does the same with y.
void TransformExtensions::SetRight(RectTransform& rect, float right) {
    rect.SetOffsetMax({-right, rect.offsetMax().y});
}
void TransformExtensions::SetTop(RectTransform& rect, float top) { rect.SetOffsetMax({rect.offsetMax().x, -top}); }

void TransformExtensions::SetLocalPositionX(RectTransform& rect, float x) {
    rect.SetLocalPosition({x, rect.localPosition().y});
}
void TransformExtensions::SetLocalPositionY(RectTransform& rect, float y) {
    rect.SetLocalPosition({rect.localPosition().x, y});
}
void TransformExtensions::SetPositionX(RectTransform& rect, float x) { rect.SetPosition({x, rect.position().y}); }
void TransformExtensions::SetPositionY(RectTransform& rect, float y) { rect.SetPosition({rect.position().x, y}); }

void TransformExtensions::SetScale2D(RectTransform& rect, float s) { rect.SetLocalScale({s, s}); }
void TransformExtensions::SetScale2D(RectTransform& rect, float x, float y) { rect.SetLocalScale({x, y}); }
void TransformExtensions::SetScale2D(RectTransform& rect, Vec2 v) { rect.SetLocalScale(v); }
void TransformExtensions::SetScale(RectTransform& rect, float s) { rect.SetLocalScale({s, s}); }
// The local scale is set on two axes; z is accepted and dropped, here and in the vector form
// below.
void TransformExtensions::SetScale(RectTransform& rect, float x, float y, float /*z*/) { rect.SetLocalScale({x, y}); }
void TransformExtensions::SetScale(RectTransform& rect, engine::Vec3 v) { rect.SetLocalScale({v.x, v.y}); }

void TransformExtensions::SetPivot(RectTransform* rect, Vec2 pivot) {
    if (!rect) return;
    // The lower-left corner in the parent's space, before and after: the
    // pivot moves the rectangle by its size, and with stretched anchors the
    // anchor point it is measured from moves too.
    auto corner = [rect] { return rect->LocalToParentMatrix().Apply(rect->rect().min()); };
    // Must be read before SetPivot, since corner computes from the rectangle's current state.
    const Vec2 before = corner();
    rect->SetPivot(pivot);
    // corner() runs again here, now with the new pivot. Both corners are in the parent's space, as
    // is the local position, so their difference can be added directly: a corner that went from
    // (10, 0) to (-40, 0) moves the position by (50, 0).
    rect->SetLocalPosition(rect->localPosition() + (before - corner()));
}

// Empty parts are skipped, so "/a//b/" finds the same object as "a/b". A null node with an empty
// path is returned as null; with a named part in the path it throws.
engine::Object* TransformExtensions::FindPath(engine::Object* node, std::string_view path) {
    const std::string_view whole = path;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        engine::Object* next = nullptr;
        for (std::size_t i = 0; node && i < node->ChildCount(); ++i) {
            // With several children of one name, the first in child order is taken.
            if (node->Child(i)->Name() == part) {
                next = node->Child(i);
                break;
            }
        }
        // The message takes the full path from whole, as path has been cut down by now.
        if (!next) throw MissingObjectError(fmt::format("Cant find part \"{}\" of path \"{}\"", part, whole));
        node = next;
    }
    return node;
}

}  // namespace lm
