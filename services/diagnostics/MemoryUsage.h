#pragma once
// The memory overlay's button: a click (on the Button of its object) shows
// the memory tab's object when it is hidden and hides it when it is shown.
// It has no per-frame work: its checker takes no sample and its text is
// left as it is.

#include <optional>

#include "engine/canvas/graphics/Text.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Weak.h"
#include "services/diagnostics/MemoryChecker.h"

namespace lm {

class DebugMemoryTab;

class MemoryUsage : public engine::Component {
public:
    float updateInterval = 1.0f;

    void Bind(engine::Text* text, DebugMemoryTab* debugMemoryTab);

    void Awake() override;
    void OnClick();

private:
    int _autoSnapshot = 0;
    engine::Weak<engine::Text> _text;
    engine::Weak<DebugMemoryTab> _debugMemoryTab;
    std::optional<MemoryChecker> _checker;
    engine::ConnectionSet _connections;
};

}  // namespace lm
