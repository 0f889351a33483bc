/*
 * Gives the mask's object a RectTransform and asks for a redraw when the mask is switched on or
 * off or its own graphic is shown or hidden.
 */
#include "engine/canvas/graphics/Mask.h"

#include "engine/canvas/CanvasUpdate.h"
#include "engine/canvas/RectTransform.h"

namespace engine {

void Mask::Awake() { GetObject().GetOrAddComponent<RectTransform>(); }
void Mask::OnEnable() { detail::MarkCanvasChanged(object(), CanvasChange::Draw); }
void Mask::OnDisable() { detail::MarkCanvasChanged(object(), CanvasChange::Draw); }

void Mask::SetShowMaskGraphic(bool value) {
    if (_show == value) return;
    _show = value;
    if (object()) detail::MarkCanvasChanged(object(), CanvasChange::Draw);
}

}  // namespace engine
