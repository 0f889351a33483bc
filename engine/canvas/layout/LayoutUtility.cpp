/*
 * Answers what size an object asks for by scanning its enabled layout components. Property does
 * the scan for one value, picked by the lambda each public method passes in, and nothing is
 * cached, so each call reads the components afresh.
 */
#include "engine/canvas/layout/LayoutUtility.h"

#include <climits>

#include "engine/canvas/RectTransform.h"
#include "engine/canvas/layout/ILayoutElement.h"

namespace engine {
namespace {
// Keeps the best priority so far and its value. With 50 and 80 at priority 0 the result is 80; an
// added 30 at priority 1 replaces it, since priority counts before size.
template <typename Get>
float Property(const RectTransform& rect, Get get) {
    float value = 0;
    int best = INT_MIN;
    for (auto& c : rect.GetObject().Components()) {
        if (!c->IsActiveAndEnabled()) continue;
        auto* e = dynamic_cast<ILayoutElement*>(c.get());
        if (!e) continue;
        const int priority = e->layoutPriority();
        if (priority < best) continue;
        const float v = get(*e);
        // A negative value must be skipped before best is raised, or a -1 at priority 1 would hide
        // an 80 at priority 0.
        if (v < 0) continue;
        if (priority > best) {
            value = v;
            best = priority;
        } else if (v > value) {
            value = v;
        }
    }
    return value;
}
}  // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
    return axis == 0 ? Property(rect, [](ILayoutElement& e) { return e.minWidth(); })
                     : Property(rect, [](ILayoutElement& e) { return e.minHeight(); });
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    const float pref = axis == 0 ? Property(rect, [](ILayoutElement& e) { return e.preferredWidth(); })
                                 : Property(rect, [](ILayoutElement& e) { return e.preferredHeight(); });
    // A minimum of 100 with a preferred size of 60 gives 100.
    const float mn = GetMinSize(rect, axis);
    return pref > mn ? pref : mn;
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    return axis == 0 ? Property(rect, [](ILayoutElement& e) { return e.flexibleWidth(); })
                     : Property(rect, [](ILayoutElement& e) { return e.flexibleHeight(); });
}

bool LayoutUtility::IgnoresLayout(const Object& obj) {
    for (auto& c : obj.Components()) {
        if (!c->IsActiveAndEnabled()) continue;
        if (auto* i = dynamic_cast<ILayoutIgnorer*>(c.get()); i && i->ignoreLayout()) return true;
    }
    return false;
}

}  // namespace engine
