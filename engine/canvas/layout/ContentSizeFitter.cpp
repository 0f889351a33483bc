/*
 * Resizes the object's own rectangle one axis at a time, with Fit doing the work for both routes.
 * In a layout pass, SetLayoutHorizontal and SetLayoutVertical call Fit directly and rely on inputs
 * already calculated. The Recompute methods calculate the inputs themselves first, and do nothing
 * while the component is inactive or disabled.
 */
#include "engine/canvas/layout/ContentSizeFitter.h"

#include "engine/canvas/CanvasUpdate.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/layout/LayoutRebuilder.h"
#include "engine/canvas/layout/LayoutUtility.h"

namespace engine {

void ContentSizeFitter::Awake() { GetObject().GetOrAddComponent<RectTransform>(); }
void ContentSizeFitter::OnEnable() { detail::MarkCanvasChanged(object(), CanvasChange::Layout); }
void ContentSizeFitter::OnDisable() { detail::MarkCanvasChanged(object(), CanvasChange::Layout); }

void ContentSizeFitter::SetHorizontalFit(FitMode m) {
    if (_h == m) return;
    _h = m;
    // The fit can be set while there is no object yet; then there is nothing to mark.
    if (object()) detail::MarkCanvasChanged(object(), CanvasChange::Layout);
}
void ContentSizeFitter::SetVerticalFit(FitMode m) {
    if (_v == m) return;
    _v = m;
    if (object()) detail::MarkCanvasChanged(object(), CanvasChange::Layout);
}

void ContentSizeFitter::Fit(int axis) {
    const FitMode mode = axis == 0 ? _h : _v;
    auto* rt = GetComponent<RectTransform>();
    // An unconstrained axis keeps whatever size it has.
    if (mode == FitMode::Unconstrained || !rt) return;
    const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, axis)
                                                : LayoutUtility::GetPreferredSize(*rt, axis);
    rt->SetSizeWithCurrentAnchors(axis == 0 ? RectAxis::Horizontal : RectAxis::Vertical, size);
}

void ContentSizeFitter::SetLayoutHorizontal() { Fit(0); }
void ContentSizeFitter::SetLayoutVertical() { Fit(1); }

void ContentSizeFitter::RecomputeHorizontal() {
    auto* rt = GetComponent<RectTransform>();
    if (!rt || !IsActiveAndEnabled()) return;
    LayoutRebuilder::CalculateInputs(*rt, 0);
    Fit(0);
}

void ContentSizeFitter::RecomputeVertical() {
    auto* rt = GetComponent<RectTransform>();
    if (!rt || !IsActiveAndEnabled()) return;
    LayoutRebuilder::CalculateInputs(*rt, 1);
    Fit(1);
}

void ContentSizeFitter::Recompute() {
    // Width goes first because height can depend on it: a wrapped text has to know its new width
    // before its lines can be counted.
    RecomputeHorizontal();
    RecomputeVertical();
}

}  // namespace engine
