/*
 * Answers where a canvas stands in the canvas tree and keeps a root canvas's rectangle fitted to
 * the display. Parent, root and sorting order are found by climbing the object tree on each call,
 * so reparenting leaves nothing stale. Setters and enable changes report to the canvas system,
 * which does the updating.
 */
#include "engine/canvas/Canvas.h"

#include "engine/canvas/CanvasScaler.h"
#include "engine/canvas/CanvasSystem.h"
#include "engine/canvas/CanvasUpdate.h"
#include "engine/canvas/Display.h"
#include "engine/canvas/GraphicRaycaster.h"

namespace engine {

void Canvas::SetOverrideSorting(bool value) {
    // An unchanged value returns early, so setting it each frame asks for no redraw.
    if (_overrideSorting == value) return;
    _overrideSorting = value;
    detail::MarkCanvasChanged(object(), CanvasChange::Draw);
}

void Canvas::SetSortingOrder(int order) {
    if (_sortingOrder == order) return;
    _sortingOrder = order;
    detail::MarkCanvasChanged(object(), CanvasChange::Draw);
}

Canvas* Canvas::parentCanvas() const {
    if (!object()) return nullptr;
    for (Object* o = object()->Parent(); o; o = o->Parent())
        if (auto* c = o->GetComponent<Canvas>()) return c;
    return nullptr;
}

bool Canvas::isRootCanvas() const { return parentCanvas() == nullptr; }

Canvas* Canvas::rootCanvas() const {
    const Canvas* top = this;
    for (Canvas* c = parentCanvas(); c; c = c->parentCanvas()) top = c;
    return const_cast<Canvas*>(top);
}

int Canvas::EffectiveSortingOrder() const {
    const Canvas* c = this;
    // Climbs to the nearest overriding canvas or the root: under an overriding parent of order 5,
    // a plain nested canvas also gets 5.
    while (!c->_overrideSorting) {
        Canvas* p = c->parentCanvas();
        if (!p) break;
        c = p;
    }
    return c->_sortingOrder;
}

float Canvas::scaleFactor() const {
    // Only the root's scaler counts; one on a nested canvas has no effect here.
    Canvas* root = rootCanvas();
    auto* scaler = root->GetComponent<CanvasScaler>();
    return (scaler && scaler->IsActiveAndEnabled()) ? scaler->ScaleFactor() : 1.0f;
}

RectTransform* Canvas::rectTransform() const { return GetComponent<RectTransform>(); }
GraphicRaycaster* Canvas::raycaster() const { return GetComponent<GraphicRaycaster>(); }

bool Canvas::AnyChangedSinceLastDraw() { return CanvasSystem::AnyChanged(); }
void Canvas::MarkAllDrawn() { CanvasSystem::MarkAllDrawn(); }
void Canvas::ForceUpdateCanvases() { CanvasSystem::UpdateCanvases(); }

void Canvas::Awake() {
    detail::EnsureCanvasSystem();
    GetObject().GetOrAddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    _drawDirty = true;
    _layoutDirty = true;
    // Sized right away, before the change is reported, so the rectangle already fits the display.
    UpdateRootRect();
    detail::MarkCanvasChanged(object(), CanvasChange::Layout);
}

void Canvas::OnDisable() {
    _drawDirty = true;
    detail::MarkCanvasChanged(object(), CanvasChange::Layout);
}

void Canvas::UpdateRootRect() {
    if (!object() || !isRootCanvas()) return;
    RectTransform* rt = rectTransform();
    if (!rt) return;
    const Vec2 screen = Display::Size();
    const float s = scaleFactor();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetLocalEulerAngles({});
    rt->SetLocalScale({s, s});
    // On a 1920x1080 display at factor 2 the size is 960x540, which the scale brings back to full
    // size; the centre pivot then belongs at half the screen.
    rt->SetSizeDelta(screen / s);
    rt->SetAnchoredPosition(screen * 0.5f);
}

}  // namespace engine
