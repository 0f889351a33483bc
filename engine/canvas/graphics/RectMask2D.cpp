/*
 * Makes sure the object has a rectangle to clip to, and asks for a redraw when the mask is
 * switched on or off.
 */
#include "engine/canvas/graphics/RectMask2D.h"

#include "engine/canvas/CanvasUpdate.h"
#include "engine/canvas/RectTransform.h"

namespace engine {

void RectMask2D::Awake() { GetObject().GetOrAddComponent<RectTransform>(); }
void RectMask2D::OnEnable() { detail::MarkCanvasChanged(object(), CanvasChange::Draw); }
void RectMask2D::OnDisable() { detail::MarkCanvasChanged(object(), CanvasChange::Draw); }

}  // namespace engine
