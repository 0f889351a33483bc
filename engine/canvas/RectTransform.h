#pragma once
// The rectangle of a UI object: anchors in the parent's rectangle, a pivot,
// an anchored position, a size delta, rotation and scale.
//
// Local space is y-up with its origin at the pivot. The parent is the nearest
// ancestor object that has a RectTransform; without one (and always for a
// root canvas) the parent space is world space (pixels, y up, origin at the
// bottom-left of the screen) and the parent rectangle is empty at the origin.
//
//   size          = parent size * (anchorMax - anchorMin) + sizeDelta
//   rect          = (-pivot * size, size)
//   localPosition = parent rect min + parent size * lerp(anchorMin, anchorMax, pivot)
//                   + anchoredPosition

#include <array>
#include <optional>
#include <vector>

#include "engine/canvas/Geometry.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {

enum class RectAxis { Horizontal = 0, Vertical = 1 };
enum class RectEdge { Left, Right, Top, Bottom };

class RectTransform : public Component {
public:
    // Stored values.
    Vec2 anchorMin() const { return _anchorMin; }
    Vec2 anchorMax() const { return _anchorMax; }
    Vec2 pivot() const { return _pivot; }
    Vec2 anchoredPosition() const { return _anchoredPosition; }
    Vec2 sizeDelta() const { return _sizeDelta; }
    Vec3 localEulerAngles() const { return _euler; }
    Vec2 localScale() const { return _scale; }

    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    // Anchors at the parent's corners: the rectangle follows the parent's size.
    void SetStretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    void SetPivot(Vec2 v);
    void SetAnchoredPosition(Vec2 v);
    void SetAnchoredPositionX(float x);
    void SetAnchoredPositionY(float y);
    void SetSizeDelta(Vec2 v);
    // Only z turns the rectangle; x and y are kept for callers that set all three.
    void SetLocalEulerAngles(Vec3 v);
    void SetRotationZ(float degrees) { SetLocalEulerAngles({_euler.x, _euler.y, degrees}); }
    void SetLocalScale(Vec2 v);

    // Edges relative to the anchors: offsetMin is the lower-left corner's
    // offset from the lower-left anchor, offsetMax the upper-right one's.
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);
    // Keeps the anchors and gives the rectangle this size along the axis.
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);
    // Anchors the rectangle to one parent edge at an inset, with a size along that axis.
    void SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);

    // Computed values.
    Rect rect() const;
    Vec2 size() const { return rect().size(); }
    Vec2 localPosition() const;
    // Sets the anchored position that puts the pivot at this point of the parent space.
    void SetLocalPosition(Vec2 p);

    RectTransform* ParentRect() const;
    // Moves the object under another parent (nullptr: its scene's root). With
    // worldPositionStays the pivot keeps its world position and the rectangle
    // its world rotation and scale; otherwise the local values stay as they are.
    void SetParent(RectTransform* parent, bool worldPositionStays);
    Affine2D LocalToParentMatrix() const;
    Affine2D LocalToWorldMatrix() const;
    std::optional<Affine2D> WorldToLocalMatrix() const;

    // World position of the pivot.
    Vec2 position() const;
    void SetPosition(Vec2 world);
    // Sum of the z angles up the chain.
    float worldRotationZ() const;
    void SetWorldRotationZ(float degrees);

    Vec2 TransformPoint(Vec2 local) const;
    std::optional<Vec2> InverseTransformPoint(Vec2 world) const;

    // Corners in the order lower-left, upper-left, upper-right, lower-right.
    std::array<Vec2, 4> GetLocalCorners() const;
    std::array<Vec2, 4> GetWorldCorners() const;
    std::array<Vec2, 4> GetScreenCorners() const;

    // Screen points (top-left origin, y down; see Display.h).
    std::optional<Vec2> ScreenToLocalPoint(Vec2 screen) const;
    Vec2 LocalToScreenPoint(Vec2 local) const;
    Vec2 ScreenPosition() const;  // the pivot
    Vec2 ScreenCenter() const;    // the middle of the rectangle
    bool ContainsScreenPoint(Vec2 screen) const;

    // Raised by the end-of-frame layout pass (or Canvas::ForceUpdateCanvases)
    // when the rectangle's size differs from the size it had at the last pass.
    Event<>& OnSizeChanged() { return _sizeChanged; }

    // For the canvas system: the rectangle and the matrix for a known parent rectangle.
    Rect RectFor(Vec2 parentSize) const;
    Affine2D LocalToParentFor(const Rect& parentRect) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class CanvasSystem;
    struct Placement {
        Rect rect;
        Affine2D localToWorld;
        float rotationZ = 0;  // the z angles from this one up, added to the start value
    };
    // One walk up the chain: rectangle, matrix and world rotation.
    Placement Place(float rotationBelow = 0.0f) const;
    // The parent's placement (world space without a parent).
    static Placement PlaceParent(const RectTransform* parent);
    // Where the anchors put the pivot (anchored position zero) in this parent rectangle.
    Vec2 AnchorReference(const Rect& parentRect) const;
    // The anchored position that puts the pivot at a world point; none when the parent collapses.
    std::optional<Vec2> AnchoredPositionAt(Vec2 world, const RectTransform* parent, const Placement& up) const;
    // Walks the active subtree with sizes from the top and records the
    // rectangles whose size differs from the last walk.
    static void CollectSizeChanges(Object* o, Vec2 parentSize, std::vector<Weak<RectTransform>>& changed, bool top);
    Rect ParentRectValue() const;
    void Changed(bool layout);

    Vec2 _anchorMin{0.5f, 0.5f};
    Vec2 _anchorMax{0.5f, 0.5f};
    Vec2 _pivot{0.5f, 0.5f};
    Vec2 _anchoredPosition{0, 0};
    Vec2 _sizeDelta{100, 100};
    Vec3 _euler{};
    Vec2 _scale{1, 1};

    Event<> _sizeChanged;
    std::optional<Vec2> _notifiedSize;  // size at the last layout pass
};

}  // namespace engine
