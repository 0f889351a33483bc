/*
 * Sends pointer clicks and clicks from code through the one check in Press.
 */
#include "engine/canvas/widgets/Button.h"

namespace engine {

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    _onClick.Invoke();
}

}  // namespace engine
