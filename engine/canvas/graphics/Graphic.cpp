/*
 * Holds the state canvas graphics share and marks the canvas only for real changes, as setters
 * return early on an equal value. Tint fades run here too: CrossFadeTint records start, target and
 * time, and Update steps them. Whatever starts or ends a fade calls RestBetweenFades, or Update
 * would stay asleep during a fade or keep running after it.
 */
#include "engine/canvas/graphics/Graphic.h"

#include <algorithm>

#include "engine/canvas/Canvas.h"
#include "engine/core/Time.h"
#include "engine/core/UpdateRest.h"

namespace engine {
namespace {
// A graphic's own Update only steps a fade: between fades it is not called.
// A subclass with an Update of its own is called every frame.
void RestBetweenFades(Graphic& g) {
    static Graphic plain;
    if (UpdateRest::SameUpdate(g, plain)) UpdateRest::Set(g, !g.IsFading());
}
}  // namespace

void Graphic::Awake() {
    detail::EnsureCanvasSystem();
    GetObject().GetOrAddComponent<RectTransform>();
    RestBetweenFades(*this);
}
void Graphic::OnEnable() { Changed(CanvasChange::Layout); }
void Graphic::OnDisable() { Changed(CanvasChange::Layout); }

void Graphic::Changed(CanvasChange kind) {
    if (object()) detail::MarkCanvasChanged(object(), kind);
}

void Graphic::SetColor(Color c) {
    if (_color == c) return;
    _color = c;
    Changed(CanvasChange::Draw);
}

void Graphic::SetAlpha(float alpha) { SetColor(_color.WithAlpha(alpha)); }

void Graphic::SetRaycastTarget(bool value) {
    if (_raycastTarget == value) return;
    _raycastTarget = value;
    Changed(CanvasChange::Draw);
}

void Graphic::SetTint(Color c) {
    // Ends a running fade even when the tint already matches; otherwise the next Update would move
    // it away again.
    _fadeLeft = 0.0f;
    RestBetweenFades(*this);
    if (_tint == c) return;
    _tint = c;
    Changed(CanvasChange::Draw);
}

void Graphic::CrossFadeTint(Color target, float duration) {
    if (duration <= 0.0f) {
        SetTint(target);
        return;
    }
    if (_tint == target) {
        _fadeLeft = 0.0f;
        RestBetweenFades(*this);
        return;
    }
    _fadeFrom = _tint;
    _fadeTo = target;
    _fadeDuration = duration;
    _fadeLeft = duration;
    RestBetweenFades(*this);
}

void Graphic::CrossFadeTintAlpha(float alpha, float duration) {
    // During a fade the colour being faded to is the base, not the half-way one, so a tint on its
    // way to red still ends red, with the new alpha.
    const Color base = _fadeLeft > 0.0f ? _fadeTo : _tint;
    CrossFadeTint(base.WithAlpha(alpha), duration);
}

void Graphic::Update() {
    if (_fadeLeft <= 0.0f) return;
    _fadeLeft = std::max(0.0f, _fadeLeft - Time::unscaledDeltaTime());
    if (_fadeLeft <= 0.0f) RestBetweenFades(*this);
    // With 0.05 of 0.2 seconds left, t is 0.75. The duration is above zero here, since
    // CrossFadeTint sends other values to SetTint.
    const float t = 1.0f - _fadeLeft / _fadeDuration;
    const Color next = _fadeLeft > 0.0f ? Color::Lerp(_fadeFrom, _fadeTo, t) : _fadeTo;
    if (!(next == _tint)) {
        _tint = next;
        Changed(CanvasChange::Draw);
    }
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const {
    for (const Object* o = object(); o; o = o->Parent())
        if (auto* c = o->GetComponent<Canvas>()) return c;
    return nullptr;
}

}  // namespace engine
