#pragma once
// The diagnostics overlay: a root canvas above every window. When it wakes
// up it moves to the persistent scene and hides the debug window and then
// itself; whoever wants it on screen shows it again (ShowOverlay).
//
// The template "MemoryToolCanvas":
//   MemoryToolCanvas/FPS                          the frame-rate readout (FPS)
//   MemoryToolCanvas/MemoryButton                 opens and closes the debug window (MemoryUsage)
//   MemoryToolCanvas/DebugWindow                  the debug window (DebugMemoryTab), hidden at start
//   MemoryToolCanvas/DebugWindow/MemoryInfo       text
//   MemoryToolCanvas/DebugWindow/AutoSnapshotText "Auto Snapshot OFF" / "ON"
//   MemoryToolCanvas/DebugWindow/<GcUnload|Gc|Unload|Snapshot|AllocateHeap|AllocateTexture|AutoSnapshot>  buttons

#include "engine/canvas/Canvas.h"
#include "engine/core/Object.h"
#include "engine/core/Weak.h"

namespace lm {

class MemoryToolCanvas : public engine::Component {
public:
    static constexpr const char* kTemplateName = "MemoryToolCanvas";
    static constexpr int kSortingOrder = 32000;

    static void RegisterTemplate();
    // Instantiates the template and, once its start-up has hidden it, shows
    // the canvas again (the debug window stays hidden); nullptr when the
    // template is not registered.
    static MemoryToolCanvas* ShowOverlay();

    void Bind(engine::Object* debugWindowObject, engine::Canvas* canvas);

    void Awake() override;

private:
    engine::Weak<engine::Object> _debugWindowObject;
    engine::Weak<engine::Canvas> _canvas;
};

}  // namespace lm
