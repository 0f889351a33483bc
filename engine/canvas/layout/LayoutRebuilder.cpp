/*
 * Walks an object tree and calls the layout interfaces of its components, one axis at a time.
 * Inputs goes through the children before the object itself, so sizes gather upwards; Controllers
 * handles the object before its children, so a child lays out its own content after its parent has
 * sized it. Both walks ask KindsOf first, which keeps the casts away from components that have no
 * layout interface.
 */
#include "engine/canvas/layout/LayoutRebuilder.h"

#include <typeinfo>
#include <unordered_map>

#include "engine/canvas/CanvasSystem.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/layout/ILayoutElement.h"

namespace engine {
namespace {

// Which layout interfaces a component's own type has, found once per type:
// the walks below visit every component of the canvas on each rebuild.
struct LayoutKinds {
    bool element = false;
    bool selfController = false;
    bool group = false;
};

// The key is the dynamic type, so one component's casts answer for all others of its class. The
// returned reference stays valid as the map grows, because unordered_map never moves its elements.
const LayoutKinds& KindsOf(Component* c) {
    static std::unordered_map<const std::type_info*, LayoutKinds> kinds;
    const std::type_info* type = &typeid(*c);
    auto it = kinds.find(type);
    if (it == kinds.end())
        it = kinds.emplace(type, LayoutKinds{dynamic_cast<ILayoutElement*>(c) != nullptr,
                                             dynamic_cast<ILayoutSelfController*>(c) != nullptr,
                                             dynamic_cast<ILayoutGroup*>(c) != nullptr})
                 .first;
    return it->second;
}

void Inputs(Object* o, int axis) {
    // An inactive object ends the walk here, which leaves out its whole subtree.
    if (o->IsDestroyed() || !o->ActiveSelf()) return;
    for (std::size_t i = 0; i < o->ChildCount(); ++i) Inputs(o->Child(i), axis);
    for (auto& c : o->Components()) {
        if (!KindsOf(c.get()).element || !c->IsActiveAndEnabled()) continue;
        if (auto* e = dynamic_cast<ILayoutElement*>(c.get())) {
            if (axis == 0) e->CalculateLayoutInputHorizontal();
            else e->CalculateLayoutInputVertical();
        }
    }
}

void Controllers(Object* o, int axis) {
    if (o->IsDestroyed() || !o->ActiveSelf()) return;
    // Calls the axis method on each enabled component whose flag, chosen by the member pointer, is
    // set; pick then casts to that interface.
    auto run = [&](bool LayoutKinds::*kind, auto pick) {
        for (auto& c : o->Components()) {
            if (!(KindsOf(c.get()).*kind) || !c->IsActiveAndEnabled()) continue;
            if (auto* ctl = pick(c.get())) {
                if (axis == 0) ctl->SetLayoutHorizontal();
                else ctl->SetLayoutVertical();
            }
        }
    };
    // Self controllers may change this object's own size, so they run before the group that
    // divides that size among the children.
    run(&LayoutKinds::selfController,
        [](Component* c) -> ILayoutController* { return dynamic_cast<ILayoutSelfController*>(c); });
    run(&LayoutKinds::group, [](Component* c) -> ILayoutController* { return dynamic_cast<ILayoutGroup*>(c); });
    for (std::size_t i = 0; i < o->ChildCount(); ++i) Controllers(o->Child(i), axis);
}

}  // namespace

void LayoutRebuilder::CalculateInputs(RectTransform& root, int axis) { Inputs(root.object(), axis); }
void LayoutRebuilder::SetLayouts(RectTransform& root, int axis) { Controllers(root.object(), axis); }

void LayoutRebuilder::Rebuild(RectTransform& root) {
    if (!root.object()) return;
    // The horizontal axis is finished, placement included, before vertical inputs are computed, so
    // a height may depend on the final width, as with wrapped text.
    for (int axis = 0; axis < 2; ++axis) {
        CalculateInputs(root, axis);
        SetLayouts(root, axis);
    }
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
    CanvasSystem::EnterLayout();
    Rebuild(root);
    CanvasSystem::LeaveLayout();
}

}  // namespace engine
