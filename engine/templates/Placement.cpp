#include "engine/templates/Placement.h"

#include <cmath>
#include <numbers>

namespace engine::templates {
namespace {
Vec3 Rotate(Vec3 v, float degrees) {
    const double r = degrees * std::numbers::pi / 180.0;
    const double c = std::cos(r), s = std::sin(r);
    return {static_cast<float>(c * v.x - s * v.y), static_cast<float>(s * v.x + c * v.y), v.z};
}
// World placement of the object's parent chain above obj (not obj itself).
void ParentWorld(const Object& obj, Vec3& pos, float& rot) {
    pos = {};
    rot = 0.0f;
    if (const Object* p = obj.Parent()) {
        pos = Placement::WorldPositionOf(*p);
        rot = Placement::WorldRotationOf(*p);
    }
}
}  // namespace

Vec3 Placement::WorldPositionOf(const Object& obj) {
    Vec3 parentPos;
    float parentRot;
    ParentWorld(obj, parentPos, parentRot);
    const auto* own = obj.GetComponent<Placement>();
    if (!own) return parentPos;
    Vec3 r = Rotate(own->localPosition, parentRot);
    return {parentPos.x + r.x, parentPos.y + r.y, parentPos.z + r.z};
}

float Placement::WorldRotationOf(const Object& obj) {
    float rot = 0.0f;
    for (const Object* o = &obj; o; o = o->Parent())
        if (const auto* p = o->GetComponent<Placement>()) rot += p->localRotation;
    return rot;
}

Vec3 Placement::WorldPosition() const { return WorldPositionOf(GetObject()); }
float Placement::WorldRotation() const { return WorldRotationOf(GetObject()); }

void Placement::SetWorldPosition(Vec3 world) {
    Vec3 parentPos;
    float parentRot;
    ParentWorld(GetObject(), parentPos, parentRot);
    localPosition = Rotate({world.x - parentPos.x, world.y - parentPos.y, world.z - parentPos.z}, -parentRot);
}

void Placement::SetWorldRotation(float degrees) {
    Vec3 parentPos;
    float parentRot;
    ParentWorld(GetObject(), parentPos, parentRot);
    localRotation = degrees - parentRot;
}

Vec3 PlacementComponentHook::WorldPosition(const Object& obj) const { return Placement::WorldPositionOf(obj); }
float PlacementComponentHook::WorldRotation(const Object& obj) const { return Placement::WorldRotationOf(obj); }
void PlacementComponentHook::SetWorldPosition(Object& obj, Vec3 world) {
    obj.GetOrAddComponent<Placement>()->SetWorldPosition(world);
}
void PlacementComponentHook::SetWorldRotation(Object& obj, float degrees) {
    obj.GetOrAddComponent<Placement>()->SetWorldRotation(degrees);
}

}  // namespace engine::templates
