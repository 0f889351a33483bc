#pragma once
// Internal: the process-wide bookkeeping of the canvases. It installs two
// frame hooks: pointer input in the input phase, and the end-of-frame pass in
// the post-late-update phase (root rectangles from the display, structure
// checks, layout rebuild, size notifications).

#include <cstdint>
#include <vector>

#include "engine/canvas/CanvasUpdate.h"

namespace engine {

class Canvas;
class Object;

class CanvasSystem {
public:
    static void Install();
    static void Mark(const Object* obj, CanvasChange kind);
    static bool AnyChanged();
    static void MarkAllDrawn();
    // The end-of-frame pass.
    static void UpdateCanvases();
    static void RefreshRootRect(Canvas& canvas);
    // Root canvases on active objects, in hierarchy order (scenes in load order).
    static std::vector<Canvas*> RootCanvases();
    // While positive, layout changes mark "changed since last draw" only.
    static void EnterLayout();
    static void LeaveLayout();
};

}  // namespace engine
