#pragma once
// The base of everything a canvas draws: a colour, a raycast-target flag and
// a tint. The colour is the graphic's own; the tint is what state transitions
// (buttons, toggles) fade, and is multiplied with the colour when drawn, so a
// transition never overwrites a colour set by code.
//
// A graphic draws and is hit only under a canvas (the nearest canvas above it
// owns it). A graphic whose colour alpha is 0 still takes hits while it is a
// raycast target: an invisible full-screen graphic blocks what lies below.

#include "engine/canvas/CanvasUpdate.h"
#include "engine/canvas/Geometry.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/Object.h"

namespace engine {

class Canvas;

class Graphic : public Component {
public:
    const Color& color() const { return _color; }
    void SetColor(Color c);
    // Changes only the colour's alpha.
    void SetAlpha(float alpha);

    bool raycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool value);

    const Color& tint() const { return _tint; }
    void SetTint(Color c);
    // Fades the tint to the target over real (unscaled) seconds; 0 sets it at once.
    void CrossFadeTint(Color target, float duration);
    void CrossFadeTintAlpha(float alpha, float duration);
    bool IsFading() const { return _fadeLeft > 0.0f; }

    // The colour as drawn before canvas-group alpha: colour x tint.
    Color DrawColor() const { return _color * _tint; }

    RectTransform* rectTransform() const;
    // The nearest canvas above (on this object or an ancestor).
    Canvas* canvas() const;

    // A further hit test in local coordinates after the rectangle test.
    virtual bool IsRaycastLocationValid(Vec2 /*local*/) const { return true; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

protected:
    void Changed(CanvasChange kind);

private:
    Color _color = Color::White();
    Color _tint = Color::White();
    bool _raycastTarget = true;
    Color _fadeFrom;
    Color _fadeTo;
    float _fadeDuration = 0.0f;
    float _fadeLeft = 0.0f;
};

}  // namespace engine
