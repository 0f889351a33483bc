/*
 * Works out where a UI rectangle lies, on demand, from its stored anchors, pivot, anchored
 * position, size delta, angles and scale. Setters store a value and report it through Changed only
 * when it differs, and the compound setters are built on the basic ones. Placements are not
 * cached, so a query walks up the chain of ParentRect links: rect() for sizes alone, Place for
 * rectangle, matrix and rotation together. CollectSizeChanges goes the other way, down the tree,
 * and compares each size with the one it recorded last.
 */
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

// Anchored position, rotation and scale pass false, because RectFor reads none of them and so no
// size below this rectangle can change. Without an object there is nothing to mark.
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
// Works through the two offsets. SetStretch(10, 20, 30, 40) gives offsetMin (10, 20) and offsetMax
// (-30, -40), so the size delta becomes (-40, -60) and a 200x100 parent yields a 160x40 rectangle.
void RectTransform::SetStretch(float left, float bottom, float right, float top) {
    SetAnchors({0, 0}, {1, 1});
    SetOffsetMin({left, bottom});
    // Negated because offsetMax counts towards the upper right, while the arguments are insets
    // into the parent.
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

// The two offsets always differ by the size delta. With delta 100, pivot 0.5 and anchored position
// 0 they are -50 and 50 on that axis.
Vec2 RectTransform::offsetMin() const { return _anchoredPosition - Vec2::Scale(_sizeDelta, _pivot); }
Vec2 RectTransform::offsetMax() const { return _anchoredPosition + Vec2::Scale(_sizeDelta, Vec2{1, 1} - _pivot); }

// Moves the lower-left corner and leaves offsetMax alone: the size shrinks by the shift and the
// pivot takes its share of it. From offsets -50 and 50 with pivot 0.5, setting -30 shifts by 20,
// so the delta becomes 80, the anchored position 10, and the upper offset is still 10 + 40 = 50.
void RectTransform::SetOffsetMin(Vec2 v) {
    Vec2 offset = v - offsetMin();
    Vec2 sd = _sizeDelta - offset;
    Vec2 ap = _anchoredPosition + Vec2::Scale(offset, Vec2{1, 1} - _pivot);
    SetSizeDelta(sd);
    SetAnchoredPosition(ap);
}
// The mirror of SetOffsetMin: the size grows by the shift and the pivot moves by its own fraction
// of it, which keeps offsetMin.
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
    // The anchors already supply part of the size, so only the rest is stored. For size 150 in a
    // parent 200 wide with anchors 0 and 1 the delta is -50. The result holds for the parent's
    // present size; with spread anchors a later parent resize changes it.
    sd[i] = size - ParentRectValue().size()[i] * (_anchorMax[i] - _anchorMin[i]);
    SetSizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size) {
    const int axis = (edge == RectEdge::Top || edge == RectEdge::Bottom) ? 1 : 0;
    const bool end = edge == RectEdge::Top || edge == RectEdge::Right;
    const float anchor = end ? 1.0f : 0.0f;
    Vec2 mn = _anchorMin, mx = _anchorMax;
    // Both anchors go to the same edge, so the parent's size drops out on this axis and the size
    // delta is the size itself.
    mn[axis] = anchor;
    mx[axis] = anchor;
    SetAnchors(mn, mx);
    Vec2 sd = _sizeDelta;
    sd[axis] = size;
    SetSizeDelta(sd);
    Vec2 ap = _anchoredPosition;
    // Places the pivot, not the edge. With inset 10, size 100 and pivot 0.5 it is 60 from the left
    // edge, or -60 from the right one, where the far side then ends at -60 + 50 = -10.
    ap[axis] = end ? -inset - size * (1.0f - _pivot[axis]) : inset + size * _pivot[axis];
    SetAnchoredPosition(ap);
}

// The origin is the pivot, so the minimum is negative by the pivot's share. A parent 200 wide,
// anchors 0 and 1, delta -40 and pivot 0.5 give a width of 160 starting at -80. A delta below
// minus the anchored part gives a negative size; nothing clamps it.
Rect RectTransform::RectFor(Vec2 parentSize) const {
    Vec2 s = Vec2::Scale(parentSize, _anchorMax - _anchorMin) + _sizeDelta;
    return {-_pivot.x * s.x, -_pivot.y * s.y, s.x, s.y};
}

// The result is in the parent's pivot-based space, hence the start at parentRect.min(). For a
// parent spanning -100 to 100, anchors 0 and 1 and pivot 0.25 it is -100 + 200 * 0.25 = -50.
Vec2 RectTransform::AnchorReference(const Rect& parentRect) const {
    return parentRect.min() +
           Vec2::Scale(parentRect.size(), _anchorMin + Vec2::Scale(_anchorMax - _anchorMin, _pivot));
}

namespace {
// Affine2D::TRS without the sine and cosine for an unturned rectangle (most
// of them): cos(±0) is 1 and sin(±0) is ±0, so the matrix is the same.
Affine2D Trs(Vec2 t, float degrees, Vec2 s) {
    if (degrees != 0.0f) return Affine2D::TRS(t, degrees, s);
    // The product is zero with the sign of degrees, which carries that sign into the two
    // off-diagonal terms.
    const float sn = degrees * 0.017453292519943295f;
    return {s.x, sn * s.x, -sn * s.y, s.y, t.x, t.y};
}
}  // namespace

Affine2D RectTransform::LocalToParentFor(const Rect& parentRect) const {
    return Trs(AnchorReference(parentRect) + _anchoredPosition, _euler.z, _scale);
}

RectTransform* RectTransform::ParentRect() const {
    if (!object()) return nullptr;
    // A root canvas lives in world space, whatever lies above it.
    if (auto* c = object()->GetComponent<Canvas>(); c && c->isRootCanvas()) return nullptr;
    // Ancestors without a RectTransform are skipped and add nothing to the placement.
    for (Object* o = object()->Parent(); o; o = o->Parent())
        if (auto* rt = o->GetComponent<RectTransform>()) return rt;
    return nullptr;
}

// Even with worldPositionStays the size delta and anchors stay as they are, so a stretched
// rectangle takes its size from the new parent.
void RectTransform::SetParent(RectTransform* parent, bool worldPositionStays) {
    if (!object()) return;
    if (!worldPositionStays) {
        object()->SetParent(parent ? parent->object() : nullptr);
        return;
    }
    // The old chain and the new parent are each placed once; rotation, scale
    // and anchored position are worked out from the two and stored together.
    const Placement before = Place();
    // Has to come after the old placement is taken and before ParentRect, which reads the object's
    // present ancestors.
    object()->SetParent(parent ? parent->object() : nullptr);
    const RectTransform* p = ParentRect();
    const Placement up = PlaceParent(p);
    Vec3 euler = _euler;
    // World rotation is a plain sum of angles, so the parent's part is subtracted: 90 before under
    // a new parent at 30 leaves 60.
    euler.z = before.rotationZ - up.rotationZ;
    // Scale: what makes the new chain's x and y axes as long as before.
    Vec2 scale = _scale;
    const Affine2D& pm = up.localToWorld;
    const Affine2D& bm = before.localToWorld;
    // The lengths of the matrix columns are the world lengths of the x and y axes, whatever the
    // rotation.
    const float px = std::sqrt(pm.a * pm.a + pm.b * pm.b), py = std::sqrt(pm.c * pm.c + pm.d * pm.d);
    const float wx = std::sqrt(bm.a * bm.a + bm.b * bm.b);
    const float wy = std::sqrt(bm.c * bm.c + bm.d * bm.d);
    // An axis 2 long in the world under a parent axis of 0.5 needs a local scale of 4. A parent
    // axis of length zero cannot be divided by, so the local scale is then kept.
    if (px > 0 && py > 0) scale = {wx / px, wy / py};
    // A collapsed parent keeps the anchored position.
    const Vec2 anchored = AnchoredPositionAt({bm.tx, bm.ty}, p, up).value_or(_anchoredPosition);
    if (euler == _euler && scale == _scale && anchored == _anchoredPosition) return;
    _euler = euler;
    _scale = scale;
    _anchoredPosition = anchored;
    Changed(false);
}

// Placed top-down: the parent's placement first (trees are shallow). The
// angles are summed bottom-up, the order worldRotationZ adds them in.
RectTransform::Placement RectTransform::Place(float rotationBelow) const {
    // Angles are passed upwards and the topmost rectangle hands the total back down. A child at 10
    // under a parent at 20 calls the parent with 10 and receives 30, so up.rotationZ below is
    // already complete.
    const float z = rotationBelow + _euler.z;
    const RectTransform* parent = ParentRect();
    const Placement up = parent ? parent->Place(z) : Placement{Rect{}, Affine2D::Identity(), z};
    return {RectFor(up.rect.size()), up.localToWorld * LocalToParentFor(up.rect), up.rotationZ};
}

RectTransform::Placement RectTransform::PlaceParent(const RectTransform* parent) {
    return parent ? parent->Place() : Placement{Rect{}, Affine2D::Identity(), 0.0f};
}

// Here up must be the placement of parent. The gap between the wanted and the present pivot is
// added to the anchored position: with the anchor reference at 50 and an anchored position of 10
// the pivot is at 60, so a target of 100 gives 50.
std::optional<Vec2> RectTransform::AnchoredPositionAt(Vec2 world, const RectTransform* parent,
                                                      const Placement& up) const {
    Vec2 inParent = world;
    if (parent) {
        auto inv = up.localToWorld.Inverse();
        // A parent matrix without an inverse, as with a scale of zero, maps many local points to
        // one world point, so there is no single answer.
        if (!inv) return std::nullopt;
        inParent = inv->Apply(world);
    }
    const Vec2 current = AnchorReference(up.rect) + _anchoredPosition;
    return _anchoredPosition + (inParent - current);
}

Rect RectTransform::ParentRectValue() const {
    RectTransform* p = ParentRect();
    return p ? p->rect() : Rect{};
}

// Recurses on sizes alone, as rotation and scale never enter a rectangle's own size.
Rect RectTransform::rect() const {
    const RectTransform* parent = ParentRect();
    return RectFor(parent ? parent->rect().size() : Vec2{});
}

Vec2 RectTransform::localPosition() const { return AnchorReference(ParentRectValue()) + _anchoredPosition; }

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
    const RectTransform* p = ParentRect();
    // Under a parent chain that cannot be inverted the call leaves the rectangle where it is.
    if (auto anchored = AnchoredPositionAt(world, p, PlaceParent(p))) SetAnchoredPosition(*anchored);
}

// The sum is not wrapped: 270 under 180 reports 450.
float RectTransform::worldRotationZ() const {
    float z = 0;
    for (const RectTransform* r = this; r; r = r->ParentRect()) z += r->_euler.z;
    return z;
}

void RectTransform::SetWorldRotationZ(float degrees) {
    const RectTransform* p = ParentRect();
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
    // One placement supplies both the rectangle and the matrix, so four corners cost a single walk
    // up the chain.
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

// The point is brought into local space, so a turned rectangle is tested by its true shape and not
// by its bounding box. A collapsed one contains no point.
bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
    Placement p = Place();
    auto inv = p.localToWorld.Inverse();
    return inv && p.rect.Contains(inv->Apply(Display::ScreenToWorld(screen)));
}

void RectTransform::CollectSizeChanges(Object* o, Vec2 parentSize, std::vector<Weak<RectTransform>>& changed,
                                       bool top) {
    // An inactive subtree keeps its recorded sizes, so once active again it is compared with the
    // size from before.
    if (o->IsDestroyed() || !o->ActiveSelf()) return;
    // An object without a RectTransform hands its parent's size through, in line with ParentRect
    // skipping it.
    Vec2 size = parentSize;
    if (auto* rt = o->GetComponent<RectTransform>()) {
        // Only the top object has to look up its parent chain; below it the size is handed down,
        // which spares a walk per object.
        size = top ? rt->rect().size() : rt->RectFor(parentSize).size();
        // The first visit just records a size and reports no change.
        if (rt->_notifiedSize && *rt->_notifiedSize != size) changed.emplace_back(rt);
        rt->_notifiedSize = size;
    }
    for (std::size_t i = 0; i < o->ChildCount(); ++i) CollectSizeChanges(o->Child(i), size, changed, false);
}

}  // namespace engine
