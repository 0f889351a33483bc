#pragma once
// A canvas: the root of a drawn UI tree, or a nested canvas inside one.
//
// The component's enabled flag shows or hides everything under it, nested
// canvases included. A root canvas covers the whole display: its RectTransform
// is driven from Display and the CanvasScaler on the same object. A nested
// canvas with override sorting draws at its own sorting order among all
// canvases; without it, it draws inside its parent canvas in hierarchy order.
// Canvases draw by sorting order, then hierarchy order (CanvasDrawList).
//
// Hit tests need a GraphicRaycaster next to the canvas: graphics belong to the
// nearest canvas above them and are hit only while that canvas's raycaster is
// enabled, so a canvas can be shown with its input off.

#include <cstdint>

#include "engine/canvas/RectTransform.h"
#include "engine/core/Object.h"

namespace engine {

class GraphicRaycaster;

class Canvas : public Component {
public:
    bool overrideSorting() const { return _overrideSorting; }
    void SetOverrideSorting(bool value);
    int sortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order);
    // The order it draws at: its own for a root or an overriding canvas, else the parent canvas's.
    int EffectiveSortingOrder() const;

    // No canvas component on any ancestor.
    bool isRootCanvas() const;
    // The topmost canvas above (itself for a root canvas).
    Canvas* rootCanvas() const;
    // The nearest canvas above this one, or none.
    Canvas* parentCanvas() const;
    // Pixels per canvas unit: the CanvasScaler's factor on the root canvas, 1 without one.
    float scaleFactor() const;
    RectTransform* rectTransform() const;
    // The raycaster on this canvas's object, when it has one.
    GraphicRaycaster* raycaster() const;

    // "Changed since last draw", kept on root canvases. Any change under the
    // canvas (values, activation, order, parenting) sets it; the renderer
    // clears it once it has drawn.
    bool ChangedSinceLastDraw() const { return _drawDirty; }
    void MarkDrawn() { _drawDirty = false; }
    // Any canvas changed, hidden or destroyed since MarkAllDrawn.
    static bool AnyChangedSinceLastDraw();
    static void MarkAllDrawn();

    // Runs the end-of-frame pass now: root rectangles, layout, size notifications.
    static void ForceUpdateCanvases();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class CanvasSystem;
    void UpdateRootRect();

    bool _overrideSorting = false;
    int _sortingOrder = 0;
    bool _drawDirty = true;
    bool _layoutDirty = true;
    std::uint64_t _signature = 0;
};

}  // namespace engine
