/*
 * Decides which children a layout group places, stores the sizes its subclasses compute, and
 * positions children along one axis at a time. CalculateLayoutInputHorizontal refills the child
 * list, a subclass records its totals through SetLayoutInputForAxis, and the size getters report
 * them to a parent group. GetStartOffset and the SetChildAlongAxis overloads then serve the
 * placing step. Each setting that really changes marks the canvas for layout through Changed.
 */
#include "engine/canvas/layout/LayoutGroup.h"

#include "engine/canvas/CanvasUpdate.h"
#include "engine/canvas/layout/LayoutUtility.h"

namespace engine {

void LayoutGroup::Awake() { GetObject().GetOrAddComponent<RectTransform>(); }
void LayoutGroup::OnEnable() { Changed(); }
void LayoutGroup::OnDisable() { Changed(); }

void LayoutGroup::Changed() {
    if (object()) detail::MarkCanvasChanged(object(), CanvasChange::Layout);
}

void LayoutGroup::SetPadding(RectOffset p) {
    if (_padding == p) return;
    _padding = p;
    Changed();
}

void LayoutGroup::SetChildAlignment(TextAnchor a) {
    if (_alignment == a) return;
    _alignment = a;
    Changed();
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    _children.clear();
    for (std::size_t i = 0; i < GetObject().ChildCount(); ++i) {
        Object* c = GetObject().Child(i);
        if (c->IsDestroyed() || !c->ActiveInHierarchy()) continue;
        auto* rt = c->GetComponent<RectTransform>();
        if (!rt || LayoutUtility::IgnoresLayout(*c)) continue;
        _children.push_back(rt);
    }
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    _totalMin[axis] = min;
    _totalPreferred[axis] = preferred;
    _totalFlexible[axis] = flexible;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    // With a size of 200, paddings of 10 and 10 and content of 100, the surplus is 80; an
    // alignment of 0.5 starts the content at 10 + 40 = 50. A negative surplus moves the start back
    // by the same share.
    const float required = requiredSpaceWithoutPadding + (axis == 0 ? _padding.horizontal() : _padding.vertical());
    const float available = rectTransform()->rect().size()[axis];
    const float surplus = available - required;
    return (axis == 0 ? _padding.left : _padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectEdge::Left : RectEdge::Top, pos, size);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) {
    Vec2 mn = child.anchorMin(), mx = child.anchorMax();
    // Both anchors on the axis meet at one edge, left or top, so sizeDelta on that axis is the
    // size itself.
    mn[axis] = mx[axis] = axis == 0 ? 0.0f : 1.0f;
    // Keep the current size when re-anchoring.
    const float size = child.rect().size()[axis];
    child.SetAnchors(mn, mx);
    Vec2 sd = child.sizeDelta();
    sd[axis] = size;
    child.SetSizeDelta(sd);
    Vec2 ap = child.anchoredPosition();
    // Vertical positions count upwards from the top anchor, hence the minus signs: pos 10, size 40
    // and pivot 0.5 give -10 - 20 = -30.
    ap[axis] = axis == 0 ? pos + size * child.pivot()[axis] : -pos - size * (1.0f - child.pivot()[axis]);
    child.SetAnchoredPosition(ap);
}

}  // namespace engine
