#pragma once
// Memory snapshots of a platform profiler. The desktop has no profiler to
// write one, so taking a snapshot leaves everything as it is.

namespace lm {

class MemorySnapshoter {
public:
    MemorySnapshoter() = delete;
    static void TakeSnapshot() {}
};

}  // namespace lm
