/*
 * Waits two frames in a coroutine begun by Start, then applies a one-time size copy; later changes
 * to the original are not followed.
 */
#include "ui/tools/CopyRectTransformComponentValues.h"

#include "engine/canvas/RectTransform.h"

namespace lm {

void CopyRectTransformComponentValues::Start() { StartRoutine(CopyAfterLayout()); }

engine::Routine CopyRectTransformComponentValues::CopyAfterLayout() {
    for (int i = 0; i < 2; ++i) {
        engine::NextFrame frame;
        co_await frame;
    }
    // Checked only after the wait, so the original may be assigned until then.
    if (!_original) co_return;
    const engine::Vec2 size = _original->size();
    for (engine::RectTransform* child : _childs) {
        if (!child) continue;
        child->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, size.x);
        child->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, size.y);
    }
}

}  // namespace lm
