#pragma once
// Samples the process's memory (engine::native::ProcessMemory) and sums up
// the peaks: each check gives the new sample until `interval` seconds of game
// time (engine::Time::time) have passed since the last summary, and then the
// maxima of every sample since that summary. The first check sums up.

#include <limits>
#include <optional>

#include "services/diagnostics/MemoryInfo.h"

namespace lm {

class MemoryChecker {
public:
    explicit MemoryChecker(float interval) : _interval(interval) {}

    // True when `current` holds a summary (the maxima), false when it holds the sample.
    bool Check(MemoryInfo& current);

private:
    float _interval;
    float _lastTimeSummarized = std::numeric_limits<float>::lowest();
    std::optional<MemoryInfo> _max;
};

}  // namespace lm
