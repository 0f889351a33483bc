#include "engine/canvas/RectTransform.h"

#include <cmath>
#include <vector>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasUpdate.h"
#include "engine/canvas/Display.h"

namespace engine {

void RectTransform::Awake() { detail::EnsureCanvasSystem(); }
void RectTransform::OnEnable() { Changed(true); }
void RectTransform::OnDisable() { Changed(true); }

void RectTransform::Changed(bool layout) {
    if (!object()) return;
    detail::MarkCanvasChanged(object(), layout ? CanvasChange::Layout : CanvasChange::Draw);
}

void RectTransform::SetAnchorMin(Vec2 v) {
    if (_anchorMin == v) return;
    _anchorMin = v;
    Changed(true);
}
void RectTransform::SetAnchorMax(Vec2 v) {
    if (_anchorMax == v) return;
    _anchorMax = v;
    Changed(true);
}
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    if (_anchorMin == min && _anchorMax == max) return;
    _anchorMin = min;
    _anchorMax = max;
    Changed(true);
}
void RectTransform::SetStretch(float left, float bottom, float right, float top) {
    SetAnchors({0, 0}, {1, 1});
    SetOffsetMin({left, bottom});
    SetOffsetMax({-right, -top});
}
void RectTransform::SetPivot(Vec2 v) {
    if (_pivot == v) return;
    _pivot = v;
    Changed(true);
}
void RectTransform::SetAnchoredPosition(Vec2 v) {
    if (_anchoredPosition == v) return;
    _anchoredPosition = v;
    Changed(false);
}
void RectTransform::SetAnchoredPositionX(float x) { SetAnchoredPosition({x, _anchoredPosition.y}); }
void RectTransform::SetAnchoredPositionY(float y) { SetAnchoredPosition({_anchoredPosition.x, y}); }
void RectTransform::SetSizeDelta(Vec2 v) {
    if (_sizeDelta == v) return;
    _sizeDelta = v;
    Changed(true);
}
void RectTransform::SetLocalEulerAngles(Vec3 v) {
    if (_euler == v) return;
    _euler = v;
    Changed(false);
}
void RectTransform::SetLocalScale(Vec2 v) {
    if (_scale == v) return;
    _scale = v;
    Changed(false);
}

Vec2 RectTransform::offsetMin() const { return _anchoredPosition - Vec2::Scale(_sizeDelta, _pivot); }
Vec2 RectTransform::offsetMax() const { return _anchoredPosition + Vec2::Scale(_sizeDelta, Vec2{1, 1} - _pivot); }

void RectTransform::SetOffsetMin(Vec2 v) {
    Vec2 offset = v - offsetMin();
    Vec2 sd = _sizeDelta - offset;
    Vec2 ap = _anchoredPosition + Vec2::Scale(offset, Vec2{1, 1} - _pivot);
    SetSizeDelta(sd);
    SetAnchoredPosition(ap);
}
void RectTransform::SetOffsetMax(Vec2 v) {
    Vec2 offset = v - offsetMax();
    Vec2 sd = _sizeDelta + offset;
    Vec2 ap = _anchoredPosition + Vec2::Scale(offset, _pivot);
    SetSizeDelta(sd);
    SetAnchoredPosition(ap);
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    const int i = static_cast<int>(axis);
    Vec2 sd = _sizeDelta;
    sd[i] = size - ParentRectValue().size()[i] * (_anchorMax[i] - _anchorMin[i]);
    SetSizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size) {
    const int axis = (edge == RectEdge::Top || edge == RectEdge::Bottom) ? 1 : 0;
    const bool end = edge == RectEdge::Top || edge == RectEdge::Right;
    const float anchor = end ? 1.0f : 0.0f;
    Vec2 mn = _anchorMin, mx = _anchorMax;
    mn[axis] = anchor;
    mx[axis] = anchor;
    SetAnchors(mn, mx);
    Vec2 sd = _sizeDelta;
    sd[axis] = size;
    SetSizeDelta(sd);
    Vec2 ap = _anchoredPosition;
    ap[axis] = end ? -inset - size * (1.0f - _pivot[axis]) : inset + size * _pivot[axis];
    SetAnchoredPosition(ap);
}

Rect RectTransform::RectFor(Vec2 parentSize) const {
    Vec2 s = Vec2::Scale(parentSize, _anchorMax - _anchorMin) + _sizeDelta;
    return {-_pivot.x * s.x, -_pivot.y * s.y, s.x, s.y};
}

Affine2D RectTransform::LocalToParentFor(const Rect& parentRect) const {
    Vec2 ref = parentRect.min() +
               Vec2::Scale(parentRect.size(), _anchorMin + Vec2::Scale(_anchorMax - _anchorMin, _pivot));
    return Affine2D::TRS(ref + _anchoredPosition, _euler.z, _scale);
}

RectTransform* RectTransform::ParentRect() const {
    if (!object()) return nullptr;
    // A root canvas lives in world space, whatever lies above it.
    if (auto* c = object()->GetComponent<Canvas>(); c && c->isRootCanvas()) return nullptr;
    for (Object* o = object()->Parent(); o; o = o->Parent())
        if (auto* rt = o->GetComponent<RectTransform>()) return rt;
    return nullptr;
}

void RectTransform::SetParent(RectTransform* parent, bool worldPositionStays) {
    if (!object()) return;
    const Affine2D before = LocalToWorldMatrix();
    const float rotation = worldRotationZ();
    object()->SetParent(parent ? parent->object() : nullptr);
    if (!worldPositionStays) return;
    SetWorldRotationZ(rotation);
    // Scale: what makes the new chain's x and y axes as long as before.
    RectTransform* p = ParentRect();
    const Affine2D pm = p ? p->LocalToWorldMatrix() : Affine2D{};
    const float px = std::sqrt(pm.a * pm.a + pm.b * pm.b), py = std::sqrt(pm.c * pm.c + pm.d * pm.d);
    const float wx = std::sqrt(before.a * before.a + before.b * before.b);
    const float wy = std::sqrt(before.c * before.c + before.d * before.d);
    if (px > 0 && py > 0) SetLocalScale({wx / px, wy / py});
    SetPosition({before.tx, before.ty});
}

// Placed top-down: the parent's placement first (trees are shallow).
RectTransform::Placement RectTransform::Place() const {
    const RectTransform* parent = ParentRect();
    const Placement up = parent ? parent->Place() : Placement{Rect{}, Affine2D::Identity()};
    return {RectFor(up.rect.size()), up.localToWorld * LocalToParentFor(up.rect)};
}

Rect RectTransform::ParentRectValue() const {
    RectTransform* p = ParentRect();
    return p ? p->rect() : Rect{};
}

Rect RectTransform::rect() const {
    const RectTransform* parent = ParentRect();
    return RectFor(parent ? parent->rect().size() : Vec2{});
}

Vec2 RectTransform::localPosition() const {
    const Affine2D m = LocalToParentFor(ParentRectValue());
    return {m.tx, m.ty};
}

void RectTransform::SetLocalPosition(Vec2 p) {
    const Vec2 current = localPosition();
    SetAnchoredPosition(_anchoredPosition + (p - current));
}

Affine2D RectTransform::LocalToParentMatrix() const { return LocalToParentFor(ParentRectValue()); }
Affine2D RectTransform::LocalToWorldMatrix() const { return Place().localToWorld; }
std::optional<Affine2D> RectTransform::WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }

Vec2 RectTransform::position() const {
    const Affine2D m = LocalToWorldMatrix();
    return {m.tx, m.ty};
}

void RectTransform::SetPosition(Vec2 world) {
    RectTransform* p = ParentRect();
    Vec2 inParent = world;
    if (p) {
        auto inv = p->WorldToLocalMatrix();
        if (!inv) return;
        inParent = inv->Apply(world);
    }
    SetLocalPosition(inParent);
}

float RectTransform::worldRotationZ() const {
    float z = 0;
    for (const RectTransform* r = this; r; r = r->ParentRect()) z += r->_euler.z;
    return z;
}

void RectTransform::SetWorldRotationZ(float degrees) {
    RectTransform* p = ParentRect();
    const float parentZ = p ? p->worldRotationZ() : 0.0f;
    SetRotationZ(degrees - parentZ);
}

Vec2 RectTransform::TransformPoint(Vec2 local) const { return LocalToWorldMatrix().Apply(local); }

std::optional<Vec2> RectTransform::InverseTransformPoint(Vec2 world) const {
    auto inv = WorldToLocalMatrix();
    if (!inv) return std::nullopt;
    return inv->Apply(world);
}

std::array<Vec2, 4> RectTransform::GetLocalCorners() const {
    Rect r = rect();
    return {Vec2{r.xMin(), r.yMin()}, Vec2{r.xMin(), r.yMax()}, Vec2{r.xMax(), r.yMax()}, Vec2{r.xMax(), r.yMin()}};
}

std::array<Vec2, 4> RectTransform::GetWorldCorners() const {
    Placement p = Place();
    const Rect& r = p.rect;
    return {p.localToWorld.Apply({r.xMin(), r.yMin()}), p.localToWorld.Apply({r.xMin(), r.yMax()}),
            p.localToWorld.Apply({r.xMax(), r.yMax()}), p.localToWorld.Apply({r.xMax(), r.yMin()})};
}

std::array<Vec2, 4> RectTransform::GetScreenCorners() const {
    auto c = GetWorldCorners();
    for (auto& p : c) p = Display::WorldToScreen(p);
    return c;
}

std::optional<Vec2> RectTransform::ScreenToLocalPoint(Vec2 screen) const {
    return InverseTransformPoint(Display::ScreenToWorld(screen));
}

Vec2 RectTransform::LocalToScreenPoint(Vec2 local) const { return Display::WorldToScreen(TransformPoint(local)); }
Vec2 RectTransform::ScreenPosition() const { return Display::WorldToScreen(position()); }

Vec2 RectTransform::ScreenCenter() const {
    Placement p = Place();
    return Display::WorldToScreen(p.localToWorld.Apply(p.rect.center()));
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
    Placement p = Place();
    auto inv = p.localToWorld.Inverse();
    return inv && p.rect.Contains(inv->Apply(Display::ScreenToWorld(screen)));
}

void RectTransform::CollectSizeChanges(Object* o, Vec2 parentSize, std::vector<Weak<RectTransform>>& changed,
                                       bool top) {
    if (o->IsDestroyed() || !o->ActiveSelf()) return;
    Vec2 size = parentSize;
    if (auto* rt = o->GetComponent<RectTransform>()) {
        size = top ? rt->rect().size() : rt->RectFor(parentSize).size();
        if (rt->_notifiedSize && *rt->_notifiedSize != size) changed.emplace_back(rt);
        rt->_notifiedSize = size;
    }
    for (std::size_t i = 0; i < o->ChildCount(); ++i) CollectSizeChanges(o->Child(i), size, changed, false);
}

}  // namespace engine
