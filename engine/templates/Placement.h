#pragma once
// Where a copy of a template goes. The game is flat: a placement is a
// position and a rotation in degrees about the view axis. Instantiation reads
// and writes placements only through IPlacementHook, so the UI canvas can put
// its own rectangles behind it (TemplateRegistry::SetPlacementHook); the
// default hook works on the small Placement component below.

#include "engine/core/Object.h"

namespace engine::templates {

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    bool operator==(const Vec3&) const = default;
};

// Local position and rotation of an object relative to its parent. An object
// without one sits at its parent's origin with its parent's rotation.
class Placement : public Component {
public:
    Vec3 localPosition;
    float localRotation = 0.0f;  // degrees, counter-clockwise

    Vec3 WorldPosition() const;
    float WorldRotation() const;
    void SetWorldPosition(Vec3 world);
    void SetWorldRotation(float degrees);

    // World placement of any object (identity where no Placement is found).
    static Vec3 WorldPositionOf(const Object& obj);
    static float WorldRotationOf(const Object& obj);
};

class IPlacementHook {
public:
    virtual ~IPlacementHook() = default;
    virtual Vec3 WorldPosition(const Object& obj) const = 0;
    virtual float WorldRotation(const Object& obj) const = 0;
    virtual void SetWorldPosition(Object& obj, Vec3 world) = 0;
    virtual void SetWorldRotation(Object& obj, float degrees) = 0;
};

// The default hook: reads Placement components and adds one where it writes.
class PlacementComponentHook : public IPlacementHook {
public:
    Vec3 WorldPosition(const Object& obj) const override;
    float WorldRotation(const Object& obj) const override;
    void SetWorldPosition(Object& obj, Vec3 world) override;
    void SetWorldRotation(Object& obj, float degrees) override;
};

}  // namespace engine::templates
