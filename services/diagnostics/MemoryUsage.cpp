/*
 * Turns clicks on the object's own Button into showing or hiding the object that carries the
 * DebugMemoryTab.
 */
#include "services/diagnostics/MemoryUsage.h"

#include "engine/canvas/widgets/Button.h"
#include "services/diagnostics/DDebug.h"
#include "services/diagnostics/DebugMemoryTab.h"

namespace lm {

void MemoryUsage::Bind(engine::Text* text, DebugMemoryTab* debugMemoryTab) {
    _text = text;
    _debugMemoryTab = debugMemoryTab;
}

void MemoryUsage::Awake() {
    _checker.emplace(updateInterval);
    if (auto* button = GetComponent<engine::Button>()) _connections += button->onClick().Connect([this] { OnClick(); });
}

void MemoryUsage::OnClick() {
    DDEBUG_LOG("MemoryUsage : OnClick");
    DebugMemoryTab* tab = _debugMemoryTab.Get();
    // The tab is held weakly; once it is gone, a click is only logged.
    if (!tab) return;
    engine::Object& window = tab->GetObject();
    // ActiveSelf is the window's own flag, the same one SetActive changes.
    window.SetActive(!window.ActiveSelf());
}

}  // namespace lm
