/*
 * Walks the canvas trees and turns their graphics into layers of draw items, or, for a hit test,
 * keeps just the items under a point. Both uses share the one walk, so what is hit follows the
 * same order, clips and groups as what is drawn. Walker::Run starts at each enabled root canvas,
 * Visit goes down parent before child, and AddItem fills in or rejects one graphic. The layers are
 * sorted last, back to front, and RaycastAll reads them in reverse.
 */
#include "engine/canvas/CanvasDrawList.h"

#include <algorithm>
#include <cstdint>
#include <typeinfo>
#include <unordered_map>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/CanvasSystem.h"
#include "engine/canvas/Display.h"
#include "engine/canvas/GraphicRaycaster.h"
#include "engine/canvas/graphics/GradientEffect.h"
#include "engine/canvas/graphics/Graphic.h"
#include "engine/canvas/graphics/Mask.h"
#include "engine/canvas/graphics/RectMask2D.h"

namespace engine {
namespace {

// What a component is to the walk, worked out once per dynamic type: the
// walk visits every object of every canvas whenever anything changed, and a
// dynamic_cast for each of its component types per object was most of its cost.
enum Kind : std::uint8_t {
    // Separate bits, because one type can be several kinds at once: a graphic that is also a mask
    // would give 48.
    kRect = 1,
    kCanvas = 2,
    kGroup = 4,
    kRectMask = 8,
    kMask = 16,
    kGraphic = 32,
    kGradient = 64,
};

// Tests for one kind. plainBase is only ever lowered, so a single kind that needs dynamic_cast
// makes the whole type use it.
template <typename T>
bool Is(Component* c, bool& plainBase) {
    T* t = dynamic_cast<T*>(c);
    // The walk casts with static_cast: only where that finds the same object.
    if (t && static_cast<T*>(c) != t) plainBase = false;
    return t != nullptr;
}

// Main thread only, like the walk.
std::uint8_t KindOf(Component* c, bool& plainBase) {
    struct Entry {
        std::uint8_t kind;
        bool plainBase;
    };
    static std::unordered_map<const std::type_info*, Entry> kinds;
    const std::type_info* type = &typeid(*c);
    // On a hit the stored flag has to be handed back too, as As picks its cast by it.
    if (auto it = kinds.find(type); it != kinds.end()) {
        plainBase = it->second.plainBase;
        return it->second.kind;
    }
    Entry e{0, true};
    if (Is<RectTransform>(c, e.plainBase)) e.kind |= kRect;
    if (Is<Canvas>(c, e.plainBase)) e.kind |= kCanvas;
    if (Is<CanvasGroup>(c, e.plainBase)) e.kind |= kGroup;
    if (Is<RectMask2D>(c, e.plainBase)) e.kind |= kRectMask;
    if (Is<Mask>(c, e.plainBase)) e.kind |= kMask;
    if (Is<Graphic>(c, e.plainBase)) e.kind |= kGraphic;
    if (Is<GradientEffect>(c, e.plainBase)) e.kind |= kGradient;
    kinds.emplace(type, e);
    plainBase = e.plainBase;
    return e.kind;
}

// The caller has already tested the kind bit, which is what makes the static_cast valid.
template <typename T>
T* As(Component* c, bool plainBase) {
    return plainBase ? static_cast<T*>(c) : dynamic_cast<T*>(c);
}

// The components of one object the walk uses, in one pass: the first live
// one of each single kind, every live group and graphic in order.
struct ObjectParts {
    RectTransform* rect = nullptr;
    Canvas* canvas = nullptr;
    RectMask2D* rectMask = nullptr;
    Mask* mask = nullptr;
    GradientEffect* gradient = nullptr;
};

// Leaves out destroyed components but not disabled ones, so the caller checks the enabled flags.
// It appends to both lists, which have to be cleared beforehand.
ObjectParts ReadParts(Object* o, std::vector<CanvasGroup*>& groups, std::vector<Graphic*>& graphics) {
    ObjectParts parts;
    for (const auto& owned : o->Components()) {
        Component* c = owned.get();
        if (c->IsDestroyed()) continue;
        bool plain = true;
        const std::uint8_t kind = KindOf(c, plain);
        if (!kind) continue;
        if ((kind & kRect) && !parts.rect) parts.rect = As<RectTransform>(c, plain);
        if ((kind & kCanvas) && !parts.canvas) parts.canvas = As<Canvas>(c, plain);
        if (kind & kGroup) groups.push_back(As<CanvasGroup>(c, plain));
        if ((kind & kRectMask) && !parts.rectMask) parts.rectMask = As<RectMask2D>(c, plain);
        if ((kind & kMask) && !parts.mask) parts.mask = As<Mask>(c, plain);
        if (kind & kGraphic) graphics.push_back(As<Graphic>(c, plain));
        if ((kind & kGradient) && !parts.gradient) parts.gradient = As<GradientEffect>(c, plain);
    }
    return parts;
}

// A mask as a hit test sees it: the point is brought into the mask's own space, so a rotated mask
// is tested by its true outline.
struct HitClip {
    Affine2D worldToLocal;
    Rect rect;
};

// The state of one walk. What is inherited downwards travels by value in State, while the stacks
// are shared members that Visit puts back after the children.
struct Walker {
    // Set for a hit test: only items under this world point are kept.
    std::optional<Vec2> point;
    std::vector<CanvasDrawLayer> layers;
    // Indices rather than pointers, as layers can reallocate while it grows.
    std::vector<std::size_t> layerStack;
    std::vector<HitClip> hitClips;
    std::vector<CanvasMaskRef> masks;
    std::optional<Rect> clipWorld;

    // Copied for each child, so changes made for one branch never reach its siblings.
    struct State {
        Affine2D world;
        Rect rect;
        float alpha = 1;
        bool blocks = true;
        Canvas* canvas = nullptr;
        bool raycasterOn = false;
        Canvas* root = nullptr;
    };

    bool InsideClips(Vec2 w) const {
        for (const auto& c : hitClips)
            if (!c.rect.Contains(c.worldToLocal.Apply(w))) return false;
        return true;
    }

    // Scratch lists of the object being visited, emptied before its children.
    std::vector<CanvasGroup*> groupsScratch;
    std::vector<Graphic*> graphicsScratch;
    std::vector<Graphic*> graphics;

    void Visit(Object* o, State st) {
        // Returning here skips the children as well, so an inactive object hides its whole
        // subtree.
        if (o->IsDestroyed() || !o->ActiveSelf()) return;
        groupsScratch.clear();
        graphicsScratch.clear();
        const ObjectParts parts = ReadParts(o, groupsScratch, graphicsScratch);
        RectTransform* rt = parts.rect;
        if (rt) {
            // Needs the parent's rectangle, so it runs before st.rect is replaced by this object's
            // own. An object without a RectTransform passes its parent's placement on.
            st.world = st.world * rt->LocalToParentFor(st.rect);
            st.rect = rt->RectFor(st.rect.size());
        }
        bool pushedLayer = false;
        if (auto* canvas = parts.canvas) {
            // Nothing has been pushed yet, so there is nothing to restore.
            if (!canvas->enabled()) return;
            // Only the outermost canvas and overriding ones open a layer. Other nested canvases
            // add to the layer on top of the stack and so keep hierarchy order.
            if (!st.canvas || canvas->overrideSorting()) {
                CanvasDrawLayer layer;
                layer.canvas = canvas;
                layer.root = st.root ? st.root : canvas;
                layer.sortingOrder = canvas->EffectiveSortingOrder();
                layers.push_back(std::move(layer));
                layerStack.push_back(layers.size() - 1);
                pushedLayer = true;
            }
            if (!st.root) st.root = canvas;
            st.canvas = canvas;
            auto* rc = canvas->raycaster();
            // Replaces the inherited value instead of combining with it: each canvas's raycaster
            // decides for its own graphics.
            st.raycasterOn = rc && rc->enabled();
        }
        for (CanvasGroup* g : groupsScratch) {
            if (!g->enabled()) continue;
            // Alphas multiply on the way down, so 0.5 inside 0.4 gives 0.2, and once a group stops
            // blocking raycasts nothing below can turn that back on.
            st.alpha *= g->alpha();
            st.blocks = st.blocks && g->blocksRaycasts();
        }

        // Masks on this object clip this object's graphics too.
        const std::size_t clipMark = hitClips.size();
        // The stack depths are noted here and cut back to after the children.
        const std::size_t maskMark = masks.size();
        const auto savedClip = clipWorld;
        const Mask* mask = nullptr;
        bool rectMask = false;
        if (rt) {
            if (auto* rm = parts.rectMask; rm && rm->enabled()) rectMask = true;
            if (auto* m = parts.mask; m && m->enabled()) mask = m;
        }
        graphics.clear();
        for (Graphic* g : graphicsScratch)
            if (g->enabled()) graphics.push_back(g);
        if (rectMask || mask) {
            // A collapsed mask (no inverse) lets no hit through.
            auto inv = st.world.Inverse();
            hitClips.push_back(inv ? HitClip{*inv, st.rect} : HitClip{Affine2D{}, Rect{}});
        }
        if (rectMask) {
            const Rect& r = st.rect;
            // The drawn clip is an upright box around the four corners, so for a rotated mask it
            // is larger than the outline used for hits.
            const Rect box = Rect::Bounds({st.world.Apply({r.xMin(), r.yMin()}), st.world.Apply({r.xMin(), r.yMax()}),
                                           st.world.Apply({r.xMax(), r.yMax()}), st.world.Apply({r.xMax(), r.yMin()})});
            // Intersecting with the outer clip means nested masks can only shrink the visible
            // area.
            clipWorld = clipWorld ? Rect::Intersect(*clipWorld, box) : box;
        }

        if (st.canvas && !layerStack.empty()) {
            for (Graphic* g : graphics) AddItem(g, rt ? rt : g->rectTransform(), st, mask, parts.gradient);
        }
        // Pushed after this object's own items, so the mask applies to the children and not to the
        // graphic that gives it its shape. The first enabled graphic is that shape; this has to be
        // read before the children reuse the list.
        if (mask && !graphics.empty()) masks.push_back({graphics.front(), st.world, st.rect});

        // Children come after their parent's items and later siblings after earlier ones, so later
        // items lie on top.
        for (std::size_t i = 0; i < o->ChildCount(); ++i) Visit(o->Child(i), st);

        // Every push above is undone, or the next sibling would inherit this object's masks.
        // Finished layers stay in the list.
        hitClips.resize(clipMark);
        masks.resize(maskMark);
        clipWorld = savedClip;
        if (pushedLayer) layerStack.pop_back();
    }

    void AddItem(Graphic* g, RectTransform* rt, const State& st, const Mask* ownMask, GradientEffect* gradient) {
        CanvasDrawItem item;
        item.graphic = g;
        item.rectTransform = rt;
        item.canvas = st.canvas;
        item.localToWorld = st.world;
        item.rect = st.rect;
        item.inheritedAlpha = st.alpha;
        item.raycastable = g->raycastTarget() && st.raycasterOn && st.blocks;
        if (point) {
            // The cheap flag and the enclosing clips are tested before the matrix is inverted.
            if (!item.raycastable || !InsideClips(*point)) return;
            auto inv = st.world.Inverse();
            if (!inv) return;
            const Vec2 local = inv->Apply(*point);
            // The graphic's own shape test comes last and gets a point already known to be inside
            // the rectangle.
            if (!st.rect.Contains(local) || !g->IsRaycastLocationValid(local)) return;
        } else {
            const Rect& r = st.rect;
            // The corners run from (xMin, yMin) by way of (xMin, yMax) around the rectangle;
            // screenCorners keeps the same order.
            item.worldCorners = {st.world.Apply({r.xMin(), r.yMin()}), st.world.Apply({r.xMin(), r.yMax()}),
                                 st.world.Apply({r.xMax(), r.yMax()}), st.world.Apply({r.xMax(), r.yMin()})};
            for (std::size_t i = 0; i < 4; ++i) item.screenCorners[i] = Display::WorldToScreen(item.worldCorners[i]);
            Color c = g->DrawColor();
            // A colour alpha of 0.8 under groups totalling 0.5 draws at 0.4.
            c.a *= st.alpha;
            item.color = c;
            if (clipWorld) {
                // The yMax corner becomes the top left on screen. Width and height are carried
                // over as they are, which relies on world and screen units having the same size.
                const Vec2 tl = Display::WorldToScreen({clipWorld->xMin(), clipWorld->yMax()});
                item.clipScreen = Rect{tl.x, tl.y, clipWorld->width, clipWorld->height};
            }
            // A copy, because the stack changes as the walk goes on; the outermost mask comes
            // first.
            item.masks = masks;
            if (gradient && gradient->enabled()) item.gradient = gradient;
            // The item stays in the list, marked as not visible.
            if (ownMask && !ownMask->showMaskGraphic()) item.visible = false;
        }
        // Visit calls this only with a layer on the stack, so back() is valid.
        layers[layerStack.back()].items.push_back(std::move(item));
    }

    void Run() {
        for (Canvas* root : CanvasSystem::RootCanvases()) {
            if (!root->enabled()) continue;
            Object* o = root->object();
            State st;
            // Start from the root's own placement, with the groups above it.
            if (RectTransform* rt = root->rectTransform()) {
                RectTransform* parent = rt->ParentRect();
                // Starts from the parent's placement because Visit multiplies in the root's own
                // transform.
                st.world = parent ? parent->LocalToWorldMatrix() : Affine2D{};
                st.rect = parent ? parent->rect() : Rect{};
            }
            // Just the groups above the root are taken here; Visit applies those on the root
            // itself, and counting them twice would darken their alpha.
            st.alpha = o->Parent() ? CanvasGroup::InheritedAlpha(o->Parent()) : 1.0f;
            st.blocks = o->Parent() ? CanvasGroup::BlocksRaycasts(o->Parent()) : true;
            Visit(o, st);
        }
        // The sort has to be stable: layers of equal order keep the order of the walk.
        std::stable_sort(layers.begin(), layers.end(), [](const CanvasDrawLayer& a, const CanvasDrawLayer& b) {
            return a.sortingOrder < b.sortingOrder;
        });
    }
};

}  // namespace

std::vector<CanvasDrawLayer> CanvasDrawList::Build() {
    Walker w;
    w.Run();
    // The explicit move avoids copying all items, since a member is not moved by itself on return.
    return std::move(w.layers);
}

std::vector<RaycastHit> CanvasDrawList::RaycastAll(Vec2 screenPoint) {
    Walker w;
    // Setting the point before Run is what turns the walk into a hit test.
    w.point = Display::ScreenToWorld(screenPoint);
    w.Run();
    std::vector<RaycastHit> out;
    // Reversed on both levels, so the topmost hit comes first: layers A(1, 2) and B(3) give 3, 2,
    // 1.
    for (auto layer = w.layers.rbegin(); layer != w.layers.rend(); ++layer)
        for (auto it = layer->items.rbegin(); it != layer->items.rend(); ++it)
            out.push_back({&it->graphic->GetObject(), it->graphic, it->canvas, layer->sortingOrder, screenPoint});
    return out;
}

std::optional<RaycastHit> CanvasDrawList::Raycast(Vec2 screenPoint) {
    auto all = RaycastAll(screenPoint);
    if (all.empty()) return std::nullopt;
    // The first entry is the topmost graphic.
    return all.front();
}

}  // namespace engine
