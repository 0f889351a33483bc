/*
 * Reads and writes world placements and moves objects between parents without losing them. Reads
 * fall back to the nearest ancestor with a RectTransform, while writes go to the object itself.
 */
#include "engine/templates/Placement.h"

#include "engine/canvas/RectTransform.h"

namespace engine::templates {
namespace {
// The RectTransform on obj or on its nearest ancestor that has one.
RectTransform* Placed(const Object* obj) { return obj ? obj->GetComponentInParent<RectTransform>(true) : nullptr; }
}  // namespace

void IPlacementHook::SetParent(Object& obj, Object* parent, bool worldPositionStays) {
    if (!worldPositionStays) {
        obj.SetParent(parent);
        return;
    }
    // Both values are read before the move, because afterwards they would be measured under the
    // new parent.
    const Vec3 position = WorldPosition(obj);
    const float rotation = WorldRotation(obj);
    obj.SetParent(parent);
    SetWorldPosition(obj, position);
    SetWorldRotation(obj, rotation);
}

Vec3 RectTransformPlacementHook::WorldPosition(const Object& obj) const {
    const RectTransform* rt = Placed(&obj);
    // With no rectangle on the object or above it, the position is the origin.
    if (!rt) return {};
    const Vec2 p = rt->position();
    return {p.x, p.y, 0.0f};
}

float RectTransformPlacementHook::WorldRotation(const Object& obj) const {
    const RectTransform* rt = Placed(&obj);
    return rt ? rt->worldRotationZ() : 0.0f;
}

void RectTransformPlacementHook::SetWorldPosition(Object& obj, Vec3 world) {
    obj.GetOrAddComponent<RectTransform>()->SetPosition({world.x, world.y});
}

void RectTransformPlacementHook::SetWorldRotation(Object& obj, float degrees) {
    obj.GetOrAddComponent<RectTransform>()->SetWorldRotationZ(degrees);
}

void RectTransformPlacementHook::SetParent(Object& obj, Object* parent, bool worldPositionStays) {
    auto* rt = obj.GetComponent<RectTransform>();
    if (!rt) {
        obj.SetParent(parent);
        return;
    }
    // Placement is relative to the nearest rectangle above; objects without
    // one in between do not change it.
    rt->SetParent(Placed(parent), worldPositionStays);
    // Placed(parent) may be an ancestor of parent, or null, so the object can still be under
    // another parent here. If parent A has no rectangle but its parent B does, the rectangle is
    // placed relative to B and this line then puts the object under A.
    if (obj.Parent() != parent) obj.SetParent(parent);
}

}  // namespace engine::templates
