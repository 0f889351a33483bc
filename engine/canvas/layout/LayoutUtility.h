#pragma once
// Reads an object's layout sizes from its ILayoutElement components: per
// property the highest priority that gives a value (>= 0) wins, and the
// largest value among equal priorities; 0 when none gives one. The preferred
// size is never below the minimum.

namespace engine {

class RectTransform;
class Object;

class LayoutUtility {
public:
    static float GetMinSize(const RectTransform& rect, int axis);
    static float GetPreferredSize(const RectTransform& rect, int axis);
    static float GetFlexibleSize(const RectTransform& rect, int axis);
    // An ILayoutIgnorer on the object asks layout groups to skip it.
    static bool IgnoresLayout(const Object& obj);
};

}  // namespace engine
