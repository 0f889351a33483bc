#pragma once
// The load/save queue: one line per data source, a fixed number of requests
// of one source running at a time, the waiting request of the highest
// priority first (queueing order among equals), equal loads folded into one,
// and never two requests for the same path of one source at once.
//
// Requests come in through GetOrderTaskBuilder<T>(...)...BuildAndOrder()
// (OrderTaskBuilder.h). Main thread only.
//
// A task leaves the running set (and gives back its slot) before its
// callbacks run, so a request made from inside a callback is queued anew. A
// task whose Start() throws is logged, cancelled towards its callers and
// ended. Scheduling passes never nest: a pass asked for while one runs on the
// same source (a task ending inside its Start(), a callback queueing a new
// request) runs right after it.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/order/IOrderTaskInfo.h"
#include "data/order/OrderTaskProvider.h"
#include "data/order/OrderTaskResultDataType.h"

namespace lm {

class FileProvider;
class ResourcesProvider;
class ServerProvider;
class StreamingAssetsProvider;
template <typename T>
class OrderTaskBuilder;

class OrderTask {
public:
    static constexpr std::uint8_t MAX_TASK_COUNT_FILES = 2;
    static constexpr std::uint8_t MAX_TASK_COUNT_SERVER = 3;

    OrderTask(std::shared_ptr<ServerProvider> serverProvider, std::shared_ptr<FileProvider> fileProvider,
              std::shared_ptr<ResourcesProvider> resourcesProvider,
              std::shared_ptr<StreamingAssetsProvider> streamingAssetsProvider);
    ~OrderTask();
    OrderTask(const OrderTask&) = delete;
    OrderTask& operator=(const OrderTask&) = delete;

    // A builder whose BuildAndOrder() hands its task to this queue.
    template <typename T>
    OrderTaskBuilder<T> GetOrderTaskBuilder(OrderTaskProvider provider, OrderTaskResultDataType dataType,
                                            std::string path, std::int32_t priority);

    // Queues one task under the source: merged into an equal pending or
    // running load, else added and scheduled.
    void OrderTaskInfo(OrderTaskProvider provider, std::shared_ptr<IOrderTaskInfo> task);
    // Cancels the queued or running load of that source and path: its
    // callers get the missing value, a running one gives its slot back at once.
    void CancelTask(OrderTaskProvider provider, const std::string& path);

    static std::uint8_t SlotCount(OrderTaskProvider provider);
    std::uint8_t TasksLeft(OrderTaskProvider provider) const;
    std::size_t PendingCount(OrderTaskProvider provider) const;
    std::size_t RunningCount(OrderTaskProvider provider) const;

private:
    using TaskPtr = std::shared_ptr<IOrderTaskInfo>;
    // Pending order: higher priority first, then queueing order.
    struct PendingKey {
        std::int32_t priority;
        std::uint64_t seq;
        bool operator<(const PendingKey& o) const {
            return priority != o.priority ? priority > o.priority : seq < o.seq;
        }
    };
    struct Pending {
        TaskPtr task;
        std::int32_t hash;
    };
    struct Running {
        TaskPtr task;
        engine::Event<IOrderTaskInfo&>::HandlerId endedId;
    };
    struct Line {
        std::map<PendingKey, Pending> pending;
        std::unordered_multimap<std::int32_t, PendingKey> pendingByHash;
        std::vector<Running> running;
        std::uint8_t tasksLeft = 0;
        int passesOwed = 0;
        bool inPass = false;
    };

    Line& L(OrderTaskProvider provider) { return _lines[static_cast<std::size_t>(provider)]; }
    const Line& L(OrderTaskProvider provider) const { return _lines[static_cast<std::size_t>(provider)]; }

    void OnTaskEnded(OrderTaskProvider provider, IOrderTaskInfo& taskInfo);
    // Takes the task out of the running set and gives its slot back; the
    // task, or null when it was not running there.
    TaskPtr Release(OrderTaskProvider provider, IOrderTaskInfo& taskInfo);
    void ProcessTask(OrderTaskProvider provider);
    void RunPass(OrderTaskProvider provider);
    void ErasePending(Line& line, std::map<PendingKey, Pending>::iterator it);

    std::shared_ptr<ServerProvider> _serverProvider;
    std::shared_ptr<FileProvider> _fileProvider;
    std::shared_ptr<ResourcesProvider> _resourcesProvider;
    std::shared_ptr<StreamingAssetsProvider> _streamingAssetsProvider;
    std::array<Line, kOrderTaskProviderCount> _lines;
    std::uint64_t _nextSeq = 0;
};

}  // namespace lm
