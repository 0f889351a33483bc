/*
 * Holds a subtree's alpha, interactable and raycast settings, and answers queries by walking from
 * an object up through its parents. Results are worked out on each call and not cached, so a
 * setter only has to mark the canvas for redraw and, for interactability, notify the Selectables
 * below.
 */
#include "engine/canvas/CanvasGroup.h"

#include <algorithm>

#include "engine/canvas/CanvasUpdate.h"
#include "engine/canvas/widgets/Selectable.h"

namespace engine {

void CanvasGroup::SetAlpha(float alpha) {
    // Clamping comes before the comparison, so setting 1.5 on a group already at 1 counts as no
    // change.
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    if (_alpha == alpha) return;
    _alpha = alpha;
    Changed(false);
}

void CanvasGroup::SetInteractable(bool value) {
    if (_interactable == value) return;
    _interactable = value;
    Changed(true);
}

void CanvasGroup::SetBlocksRaycasts(bool value) {
    if (_blocksRaycasts == value) return;
    _blocksRaycasts = value;
    Changed(false);
}

// Switching the group on or off can change what its subtree may do, so the Selectables are told as
// well.
void CanvasGroup::OnEnable() { Changed(true); }
void CanvasGroup::OnDisable() { Changed(true); }

void CanvasGroup::Changed(bool interaction) {
    if (!object()) return;
    detail::MarkCanvasChanged(object(), CanvasChange::Draw);
    if (!interaction) return;
    // Selectables below show their disabled state at once.
    for (Selectable* s : GetObject().GetComponentsInChildren<Selectable>()) s->OnCanvasGroupChanged();
}

// The walk includes obj itself: 0.5 on obj under a parent's 0.5 gives 0.25, and a null obj gives
// 1.
float CanvasGroup::InheritedAlpha(const Object* obj) {
    float a = 1.0f;
    for (const Object* o = obj; o; o = o->Parent())
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>())
            if (g->enabled()) a *= g->_alpha;
    return a;
}

bool CanvasGroup::AllowsInteraction(const Object* obj) {
    for (const Object* o = obj; o; o = o->Parent())
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>())
            if (g->enabled() && !g->_interactable) return false;
    return true;
}

bool CanvasGroup::BlocksRaycasts(const Object* obj) {
    for (const Object* o = obj; o; o = o->Parent())
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>())
            if (g->enabled() && !g->_blocksRaycasts) return false;
    return true;
}

}  // namespace engine
