/*
 * Stores layout sizes given by hand and marks the canvas for layout when one really changes. The
 * size setters share Set, while the ignore flag and the priority repeat the same steps for their
 * own types.
 */
#include "engine/canvas/layout/LayoutElement.h"

#include "engine/canvas/CanvasUpdate.h"

namespace engine {

void LayoutElement::Set(float& field, float v) {
    // Setting the same value again costs no new layout.
    if (field == v) return;
    field = v;
    // Values may be set before there is an object; they are stored, and OnEnable marks the layout
    // later.
    if (object()) detail::MarkCanvasChanged(object(), CanvasChange::Layout);
}

void LayoutElement::SetIgnoreLayout(bool v) {
    if (_ignore == v) return;
    _ignore = v;
    if (object()) detail::MarkCanvasChanged(object(), CanvasChange::Layout);
}
void LayoutElement::SetMinWidth(float v) { Set(_minW, v); }
void LayoutElement::SetMinHeight(float v) { Set(_minH, v); }
void LayoutElement::SetPreferredWidth(float v) { Set(_prefW, v); }
void LayoutElement::SetPreferredHeight(float v) { Set(_prefH, v); }
void LayoutElement::SetFlexibleWidth(float v) { Set(_flexW, v); }
void LayoutElement::SetFlexibleHeight(float v) { Set(_flexH, v); }
void LayoutElement::SetLayoutPriority(int p) {
    if (_priority == p) return;
    _priority = p;
    if (object()) detail::MarkCanvasChanged(object(), CanvasChange::Layout);
}

void LayoutElement::OnEnable() { detail::MarkCanvasChanged(object(), CanvasChange::Layout); }
void LayoutElement::OnDisable() { detail::MarkCanvasChanged(object(), CanvasChange::Layout); }

}  // namespace engine
