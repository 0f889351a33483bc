#pragma once
// Where a copy of a template goes. The game is flat: a placement is a world
// position and a rotation in degrees about the view axis. Instantiation reads
// and writes placements only through IPlacementHook, which can be replaced
// (TemplateRegistry::SetPlacementHook); the default hook places through the
// objects' RectTransforms.

#include "engine/canvas/Geometry.h"
#include "engine/core/Object.h"

namespace engine::templates {

class IPlacementHook {
public:
    virtual ~IPlacementHook() = default;
    virtual Vec3 WorldPosition(const Object& obj) const = 0;
    virtual float WorldRotation(const Object& obj) const = 0;
    virtual void SetWorldPosition(Object& obj, Vec3 world) = 0;
    virtual void SetWorldRotation(Object& obj, float degrees) = 0;
    // Moves obj under parent (nullptr: the root of its scene), keeping its
    // world placement with worldPositionStays and its local one otherwise.
    // By default the world position and rotation read before the move are
    // written back after it.
    virtual void SetParent(Object& obj, Object* parent, bool worldPositionStays);
};

// The default hook. The position is the pivot's world position (z is always
// 0), the rotation the world z angle, set through the local Euler z. An
// object without a RectTransform sits where its nearest ancestor with one
// does and moves with its parent; writing a position or rotation adds one.
class RectTransformPlacementHook : public IPlacementHook {
public:
    Vec3 WorldPosition(const Object& obj) const override;
    float WorldRotation(const Object& obj) const override;
    void SetWorldPosition(Object& obj, Vec3 world) override;
    void SetWorldRotation(Object& obj, float degrees) override;
    // RectTransform::SetParent, so world scale is kept along with the rest.
    void SetParent(Object& obj, Object* parent, bool worldPositionStays) override;
};

}  // namespace engine::templates
