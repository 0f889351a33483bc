#pragma once
// The worker thread of the file provider: jobs run one after another in the
// order they were posted (so two operations on one path never overlap) and
// post their results to the main-thread queue. Jobs still waiting at process
// exit run before the thread ends, so queued saves reach the disk.
// Each job counts in engine::JobsInFlight from Post until it has run.

#include <functional>

namespace lm::detail {

class FileWorker {
public:
    static void Post(std::function<void()> job);
};

}  // namespace lm::detail
