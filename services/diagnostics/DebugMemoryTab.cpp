/*
 * Connects the tab's buttons to handlers that trim, fill or snapshot the process's memory, or flip
 * the auto-snapshot switch. Bind stores the widgets and Awake then looks the buttons up once, so
 * Bind has to come first for clicks to arrive. Wire is the single path from a button to its
 * handler. The switch is the one thing a click changes in the tab itself.
 */
#include "services/diagnostics/DebugMemoryTab.h"

#include "engine/native/ProcessMemory.h"
#include "services/diagnostics/DDebug.h"
#include "services/diagnostics/MemorySnapshoter.h"

namespace lm {

void DebugMemoryTab::Bind(const Parts& parts) {
    _memoryInfo = parts.memoryInfo;
    _autoSnapshotText = parts.autoSnapshotText;
    _gcUnloadButton = parts.gcUnloadButton;
    _gcButton = parts.gcButton;
    _unloadButton = parts.unloadButton;
    _snapshotButton = parts.snapshotButton;
    _allocateHeapButton = parts.allocateHeapButton;
    _allocateTextureButton = parts.allocateTextureButton;
    _autoSnapshotButton = parts.autoSnapshotButton;
}

void DebugMemoryTab::Awake() {
    _memoryChecker.emplace(kCheckInterval);
    Wire(_gcUnloadButton, &DebugMemoryTab::OnGcUnload);
    Wire(_gcButton, &DebugMemoryTab::OnGc);
    Wire(_unloadButton, &DebugMemoryTab::OnUnload);
    Wire(_snapshotButton, &DebugMemoryTab::OnSnapshot);
    Wire(_allocateHeapButton, &DebugMemoryTab::OnAllocateHeap);
    Wire(_allocateTextureButton, &DebugMemoryTab::OnAllocateTexture);
    Wire(_autoSnapshotButton, &DebugMemoryTab::OnAutoSnapshot);
}

void DebugMemoryTab::Wire(const engine::Weak<engine::Button>& button, Action action) {
    // A button that was not bound or no longer exists is skipped, and the rest still work. The
    // lambda holds a raw `this`, so the connection is kept in a member of the tab.
    if (engine::Button* b = button.Get()) _connections += b->onClick().Connect([this, action] { (this->*action)(); });
}

void DebugMemoryTab::OnGcUnload() {
    DDEBUG_LOG("DebugMemoryTab : GcUnload");
    // The same two steps as OnGc followed by OnUnload.
    engine::native::ProcessMemory().CollectGarbage();
    engine::native::ProcessMemory().UnloadUnusedAssets();
}

void DebugMemoryTab::OnGc() {
    DDEBUG_LOG("DebugMemoryTab : Gc");
    engine::native::ProcessMemory().CollectGarbage();
}

void DebugMemoryTab::OnUnload() {
    DDEBUG_LOG("DebugMemoryTab : Unload");
    engine::native::ProcessMemory().UnloadUnusedAssets();
}

void DebugMemoryTab::OnSnapshot() {
    DDEBUG_LOG("DebugMemoryTab : Snapshot");
    MemorySnapshoter::TakeSnapshot();
}

void DebugMemoryTab::OnAllocateHeap() {
    DDEBUG_LOG("DebugMemoryTab : AllocateHeap");
    engine::native::ProcessMemory().AllocateHeap(kHeapBytes);
}

void DebugMemoryTab::OnAllocateTexture() {
    DDEBUG_LOG("DebugMemoryTab : AllocateTexture");
    // 4096 x 4096 pixels at 4 bytes each make 67,108,864 bytes.
    engine::native::ProcessMemory().AllocateTexture(kTextureSize, kTextureSize);
}

void DebugMemoryTab::OnAutoSnapshot() {
    // Flipped first, so the log line and the label both show the new state: the first click gives
    // ON.
    _autoSnapshot = !_autoSnapshot;
    DDEBUG_LOG_FORMAT("DebugMemoryTab : AutoSnapshot {0}", _autoSnapshot);
    if (engine::Text* text = _autoSnapshotText.Get()) text->SetText(std::string("Auto Snapshot ") + (_autoSnapshot ? "ON" : "OFF"));
}

}  // namespace lm
