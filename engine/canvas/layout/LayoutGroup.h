#pragma once
// The base of layout groups: padding, child alignment and the children it
// places (active direct children with a RectTransform that do not ignore
// layout). A disabled group leaves its children where they are.

#include <vector>

#include "engine/canvas/Geometry.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/layout/ILayoutElement.h"
#include "engine/core/Object.h"

namespace engine {

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
    bool operator==(const RectOffset&) const = default;
};

class LayoutGroup : public Component, public ILayoutElement, public ILayoutGroup {
public:
    const RectOffset& padding() const { return _padding; }
    void SetPadding(RectOffset p);
    TextAnchor childAlignment() const { return _alignment; }
    void SetChildAlignment(TextAnchor a);

    // Collects the children; subclasses compute their sizes after calling it.
    void CalculateLayoutInputHorizontal() override;

    float minWidth() const override { return _totalMin.x; }
    float preferredWidth() const override { return _totalPreferred.x; }
    float flexibleWidth() const override { return _totalFlexible.x; }
    float minHeight() const override { return _totalMin.y; }
    float preferredHeight() const override { return _totalPreferred.y; }
    float flexibleHeight() const override { return _totalFlexible.y; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    RectTransform* rectTransform() const { return GetComponent<RectTransform>(); }
    const std::vector<RectTransform*>& rectChildren() const { return _children; }
    void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
    float AlignmentOnAxis(int axis) const { return AnchorAlignment(_alignment, axis); }
    // Where content of this size starts along the axis (from the left or the top).
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    // Anchors the child at the top-left and places it pos from the left or the top edge.
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos);
    void Changed();

private:
    RectOffset _padding;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    std::vector<RectTransform*> _children;
    Vec2 _totalMin, _totalPreferred, _totalFlexible{-1, -1};
};

}  // namespace engine
