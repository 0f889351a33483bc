/*
 * Folds each new sample into running peaks, then hands the peaks out and forgets them once the
 * interval has passed.
 */
#include "services/diagnostics/MemoryChecker.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace lm {

bool MemoryChecker::Check(MemoryInfo& current) {
    const MemoryInfo sample = MemoryInfo::FromCounters(engine::native::ProcessMemory().Read());
    current = sample;
    if (_max) {
        // Each counter peaks on its own, so a summary can mix samples: (100, 300) and (120, 280)
        // give (120, 300).
        _max->Managed = std::max(_max->Managed, sample.Managed);
        _max->Engine = std::max(_max->Engine, sample.Engine);
        _max->Graphics = std::max(_max->Graphics, sample.Graphics);
    } else {
        _max = sample;
    }
    const float now = static_cast<float>(engine::Time::time());
    if (now - _interval < _lastTimeSummarized) return false;
    current = *_max;
    _max.reset();
    _lastTimeSummarized = now;
    return true;
}

}  // namespace lm
