#pragma once
// The memory tab of the debug window: seven buttons over the process's
// memory (engine::native::ProcessMemory) and the auto-snapshot switch.
//
//   GC and unload     heap trimmed, then the renderers' cached textures dropped
//   GC                the heap's free memory returned to the system (C++ has no collector)
//   Unload            the cached textures dropped (drawn again on demand)
//   Allocate texture  a 4096 x 4096 RGBA surface (64 MiB) made and freed
//   Allocate heap     31,457,280 bytes (30 MiB) reserved, filled and freed
//   Snapshot          MemorySnapshoter::TakeSnapshot
//   Auto snapshot     the switch turned over; "Auto Snapshot ON" or "OFF" shown
//
// The buttons are wired when the tab wakes up. It has no per-frame work: no
// sample is taken and the memory text is left as it is.

#include <cstddef>
#include <optional>

#include "engine/canvas/graphics/Text.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Weak.h"
#include "services/diagnostics/MemoryChecker.h"

namespace lm {

class DebugMemoryTab : public engine::Component {
public:
    static constexpr int kTextureSize = 4096;
    static constexpr std::size_t kHeapBytes = 31457280;
    static constexpr float kCheckInterval = 1.0f;

    // The objects the template gives the tab.
    struct Parts {
        engine::Text* memoryInfo = nullptr;
        engine::Text* autoSnapshotText = nullptr;
        engine::Button* gcUnloadButton = nullptr;
        engine::Button* gcButton = nullptr;
        engine::Button* unloadButton = nullptr;
        engine::Button* snapshotButton = nullptr;
        engine::Button* allocateHeapButton = nullptr;
        engine::Button* allocateTextureButton = nullptr;
        engine::Button* autoSnapshotButton = nullptr;
    };
    void Bind(const Parts& parts);

    bool AutoSnapshot() const { return _autoSnapshot; }

    void Awake() override;

private:
    using Action = void (DebugMemoryTab::*)();
    void Wire(const engine::Weak<engine::Button>& button, Action action);
    void OnGcUnload();
    void OnGc();
    void OnUnload();
    void OnSnapshot();
    void OnAllocateHeap();
    void OnAllocateTexture();
    void OnAutoSnapshot();

    engine::Weak<engine::Text> _memoryInfo;
    engine::Weak<engine::Text> _autoSnapshotText;
    engine::Weak<engine::Button> _gcUnloadButton, _gcButton, _unloadButton, _snapshotButton, _allocateHeapButton,
        _allocateTextureButton, _autoSnapshotButton;
    int _autoSnapshotMemory = 150;
    std::optional<MemoryChecker> _memoryChecker;
    bool _autoSnapshot = false;
    engine::ConnectionSet _connections;
};

}  // namespace lm
