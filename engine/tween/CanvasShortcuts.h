#pragma once
// Ready-made tweens of canvas values, named as tweening users know them:
// DO + the property, with Local for a value in the parent's space, X or Y for
// one axis only. Each is Tweens::To (or Tweens::Rotate) over the component's
// getter and setter, targeted at the component, so the tween stops once the
// component or its object is destroyed and Tweens::Kill(component) stops it.
// A null component gives an empty handle that ignores every call.
//
//   DOFade(group, 0.0f, 0.3f).SetEase(Ease::InQuad);
//   DOAnchorPosY(bar, -200.0f, 0.2f);
//   DOLocalRotate(coin, 360.0f, 1.0f, RotateMode::Beyond360).SetLoops(kEndless);

#include "engine/canvas/Geometry.h"
#include "engine/tween/Tweens.h"

namespace engine {
class CanvasGroup;
class Graphic;
class RectTransform;
class Slider;
}  // namespace engine

namespace engine::tween {

// Canvas-group alpha.
Tweener<float> DOFade(CanvasGroup* group, float to, float seconds);
// Graphic colour, and its alpha only.
Tweener<Color> DOColor(Graphic* graphic, Color to, float seconds);
Tweener<float> DOFade(Graphic* graphic, float to, float seconds);

// Anchored position, both axes or one.
Tweener<Vec2> DOAnchorPos(RectTransform* rect, Vec2 to, float seconds);
Tweener<float> DOAnchorPosX(RectTransform* rect, float to, float seconds);
Tweener<float> DOAnchorPosY(RectTransform* rect, float to, float seconds);

// World position and local position (in the parent rectangle's space) of the pivot.
Tweener<Vec2> DOMove(RectTransform* rect, Vec2 to, float seconds);
Tweener<Vec2> DOLocalMove(RectTransform* rect, Vec2 to, float seconds);

// Local scale, the same on both axes or per axis.
Tweener<Vec2> DOScale(RectTransform* rect, float to, float seconds);
Tweener<Vec2> DOScale(RectTransform* rect, Vec2 to, float seconds);

// The local Euler z angle in degrees (a canvas rectangle turns about z only;
// x and y stay as they are). Shortest turns the short way to the angle,
// Beyond360 turns to the angle as given (360 is a full turn), Relative turns
// by the angle and, with incremental loops, keeps turning.
Tweener<float> DOLocalRotate(RectTransform* rect, float z, float seconds, RotateMode mode = RotateMode::Shortest);

// Slider value, through SetValue (clamped to the range, raising onValueChanged).
Tweener<float> DOValue(Slider* slider, float to, float seconds);

}  // namespace engine::tween
