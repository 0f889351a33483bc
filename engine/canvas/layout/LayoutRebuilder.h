#pragma once
// Runs layout over a subtree: for the horizontal axis, then the vertical one,
// first every element's inputs from the leaves up, then every controller from
// the top down (self controllers before groups on the same object). Only
// active objects and enabled components take part.
//
// The end-of-frame pass rebuilds each root canvas whose layout changed; code
// that must measure at once calls ForceRebuildLayoutImmediate.

namespace engine {

class RectTransform;

class LayoutRebuilder {
public:
    static void ForceRebuildLayoutImmediate(RectTransform& root);
    // Both axes over the subtree.
    static void Rebuild(RectTransform& root);
    static void CalculateInputs(RectTransform& root, int axis);
    static void SetLayouts(RectTransform& root, int axis);
};

}  // namespace engine
