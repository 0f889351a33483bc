/*
 * Builds tweens that read and write one property of a canvas component. Most go through the helper
 * On, which wraps a getter and a setter around the component's pointer, hands them to Tweens::To
 * and targets the tween at the component. Rotation goes to Tweens::Rotate instead, because it
 * needs a mode for the way it turns.
 */
#include "engine/tween/CanvasShortcuts.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/graphics/Graphic.h"
#include "engine/canvas/widgets/Slider.h"

namespace engine::tween {
namespace {
// A value tween of one component through two of its members.
template <typename T, typename C, typename Get, typename Set>
Tweener<T> On(C* c, Get get, Set set, T to, float seconds) {
    // Checked before the lambdas are made, since they dereference c without a test. They hold a
    // plain pointer and do not keep the component alive; SetTarget is what ties the tween to its
    // lifetime. T is named by the caller, while the other types are deduced.
    if (!c) return {};
    auto tween = Tweens::To<T>([c, get] { return get(*c); }, [c, set](T v) { set(*c, v); }, to, seconds);
    tween.SetTarget(c);
    return tween;
}
}  // namespace

Tweener<float> DOFade(CanvasGroup* group, float to, float seconds) {
    return On<float>(
        group, [](const CanvasGroup& g) { return g.alpha(); }, [](CanvasGroup& g, float v) { g.SetAlpha(v); }, to,
        seconds);
}

Tweener<Color> DOColor(Graphic* graphic, Color to, float seconds) {
    return On<Color>(
        graphic, [](const Graphic& g) { return g.color(); }, [](Graphic& g, Color v) { g.SetColor(v); }, to,
        seconds);
}

Tweener<float> DOFade(Graphic* graphic, float to, float seconds) {
    // Reads the alpha out of the whole colour but writes through SetAlpha, so the other channels
    // are not written back from an old copy.
    return On<float>(
        graphic, [](const Graphic& g) { return g.color().a; }, [](Graphic& g, float v) { g.SetAlpha(v); }, to,
        seconds);
}

Tweener<Vec2> DOAnchorPos(RectTransform* rect, Vec2 to, float seconds) {
    return On<Vec2>(
        rect, [](const RectTransform& r) { return r.anchoredPosition(); },
        [](RectTransform& r, Vec2 v) { r.SetAnchoredPosition(v); }, to, seconds);
}

Tweener<float> DOAnchorPosX(RectTransform* rect, float to, float seconds) {
    // The tween carries a single float: the getter takes x out of the vector and the setter
    // receives x alone, so no y value is stored in the tween.
    return On<float>(
        rect, [](const RectTransform& r) { return r.anchoredPosition().x; },
        [](RectTransform& r, float v) { r.SetAnchoredPositionX(v); }, to, seconds);
}

Tweener<float> DOAnchorPosY(RectTransform* rect, float to, float seconds) {
    return On<float>(
        rect, [](const RectTransform& r) { return r.anchoredPosition().y; },
        [](RectTransform& r, float v) { r.SetAnchoredPositionY(v); }, to, seconds);
}

Tweener<Vec2> DOMove(RectTransform* rect, Vec2 to, float seconds) {
    return On<Vec2>(
        rect, [](const RectTransform& r) { return r.position(); }, [](RectTransform& r, Vec2 v) { r.SetPosition(v); },
        to, seconds);
}

Tweener<Vec2> DOLocalMove(RectTransform* rect, Vec2 to, float seconds) {
    return On<Vec2>(
        rect, [](const RectTransform& r) { return r.localPosition(); },
        [](RectTransform& r, Vec2 v) { r.SetLocalPosition(v); }, to, seconds);
}

Tweener<Vec2> DOScale(RectTransform* rect, float to, float seconds) {
    // Passes the one factor on for both axes, so 1.5 becomes {1.5, 1.5}; a null rect is handled by
    // the overload it calls.
    return DOScale(rect, Vec2{to, to}, seconds);
}

Tweener<Vec2> DOScale(RectTransform* rect, Vec2 to, float seconds) {
    return On<Vec2>(
        rect, [](const RectTransform& r) { return r.localScale(); },
        [](RectTransform& r, Vec2 v) { r.SetLocalScale(v); }, to, seconds);
}

Tweener<float> DOLocalRotate(RectTransform* rect, float z, float seconds, RotateMode mode) {
    // This one bypasses On, so it needs its own null check before the lambdas capture rect.
    if (!rect) return {};
    return Tweens::Rotate([rect] { return rect->localEulerAngles().z; }, [rect](float v) { rect->SetRotationZ(v); },
                          z, seconds, mode)
        .SetTarget(rect);
}

Tweener<float> DOValue(Slider* slider, float to, float seconds) {
    // Each step goes through SetValue, so listeners of the slider hear the changes while the tween
    // runs, not just at its end.
    return On<float>(
        slider, [](const Slider& s) { return s.value(); }, [](Slider& s, float v) { s.SetValue(v); }, to, seconds);
}

}  // namespace engine::tween
