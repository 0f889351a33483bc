/*
 * Predicts whether a tap aimed at an object's centre would reach it, by raycasting the canvases at
 * that point and then asking the Selectables involved. It keeps nothing between calls, so an
 * answer holds only for the moment.
 */
#include "engine/canvas/events/TapReach.h"

#include "engine/canvas/CanvasDrawList.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/widgets/Selectable.h"

namespace engine {
namespace {

bool SelectablesAllow(const Object& o) {
    for (const Selectable* s : o.GetComponents<Selectable>())
        if (!s->IsActiveAndEnabled() || !s->IsInteractable()) return false;
    return true;
}

}  // namespace

std::optional<Vec2> TapReach::Centre(const Object& o) {
    const auto* rt = o.GetComponent<RectTransform>();
    if (!rt) return std::nullopt;
    return rt->ScreenCenter();
}

bool TapReach::Clickable(const Object& o) {
    if (o.IsDestroyed() || !o.ActiveInHierarchy()) return false;
    const auto centre = Centre(o);
    if (!centre) return false;
    const auto hit = CanvasDrawList::Raycast(*centre);
    // A hit on a child counts: a button whose label covers its centre is still reached.
    if (!hit || !hit->object || !hit->object->IsChildOf(&o)) return false;
    return SelectablesAllow(o) && SelectablesAllow(*hit->object);
}

}  // namespace engine
