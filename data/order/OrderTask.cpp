/*
 * Keeps a separate waiting list and a limited set of running tasks for each data source. A new
 * request is first compared with the waiting and running tasks and absorbed by an equal one;
 * otherwise it is stored and a scheduling pass is asked for. A pass moves at most one task from
 * waiting to running, and a task that ends or is cancelled while running returns its slot and asks
 * for another pass. For each source, free slots plus running tasks add up to the source's slot
 * count.
 */
#include "data/order/OrderTask.h"

#include <exception>
#include <stdexcept>

#include "data/order/tasks/FakeOrderTaskInfo.h"
#include "engine/core/Log.h"

namespace lm {

namespace {
// L() indexes its array unchecked, so the public entry points call this first: 4 passes, 5 throws.
// The private methods rely on a provider already checked.
void CheckProvider(OrderTaskProvider provider) {
    if (static_cast<int>(provider) >= kOrderTaskProviderCount) throw std::out_of_range("provider");
}

// Tells the task's callers that it is cancelled; a failure there is logged.
void CancelLogged(IOrderTaskInfo& task) noexcept {
    try {
        task.CallCancel();
    } catch (const std::exception& e) {
        engine::Log::Error("[OrderTask] cancelling '{}' failed: {}", task.Path(), e.what());
    } catch (...) {
        engine::Log::Error("[OrderTask] cancelling '{}' failed with an unknown exception", task.Path());
    }
}
}  // namespace

OrderTask::OrderTask(std::shared_ptr<ServerProvider> serverProvider, std::shared_ptr<FileProvider> fileProvider,
                     std::shared_ptr<ResourcesProvider> resourcesProvider,
                     std::shared_ptr<StreamingAssetsProvider> streamingAssetsProvider)
    : _serverProvider(std::move(serverProvider)),
      _fileProvider(std::move(fileProvider)),
      _resourcesProvider(std::move(resourcesProvider)),
      _streamingAssetsProvider(std::move(streamingAssetsProvider)) {
    // A line is created with zero slots and could start nothing until this loop fills it. Server
    // and ServersAll have separate lines, so together they can run 3 + 3 tasks.
    for (int i = 0; i < kOrderTaskProviderCount; ++i)
        _lines[static_cast<std::size_t>(i)].tasksLeft = SlotCount(static_cast<OrderTaskProvider>(i));
}

OrderTask::~OrderTask() {
    // Tasks still running outlive the queue; their end no longer reaches it.
    for (auto& line : _lines)
        for (auto& r : line.running) r.task->OnEnded().Remove(r.endedId);
}

std::uint8_t OrderTask::SlotCount(OrderTaskProvider provider) {
    switch (provider) {
        case OrderTaskProvider::Server:
        case OrderTaskProvider::ServersAll: return MAX_TASK_COUNT_SERVER;
        default: return MAX_TASK_COUNT_FILES;
    }
}

std::uint8_t OrderTask::TasksLeft(OrderTaskProvider provider) const {
    CheckProvider(provider);
    return L(provider).tasksLeft;
}
std::size_t OrderTask::PendingCount(OrderTaskProvider provider) const {
    CheckProvider(provider);
    return L(provider).pending.size();
}
std::size_t OrderTask::RunningCount(OrderTaskProvider provider) const {
    CheckProvider(provider);
    return L(provider).running.size();
}

// A null task is ignored, but a bad provider throws even then.
void OrderTask::OrderTaskInfo(OrderTaskProvider provider, std::shared_ptr<IOrderTaskInfo> task) {
    CheckProvider(provider);
    if (!task) return;
    Line& line = L(provider);
    const std::int32_t hash = task->GetHashCode();
    // An equal pending task keeps its own priority; the new one never starts.
    auto [from, to] = line.pendingByHash.equal_range(hash);
    // Different loads can share a hash, so the index only narrows the search and Equals decides.
    for (auto it = from; it != to; ++it) {
        IOrderTaskInfo& pending = *line.pending.at(it->second).task;
        if (pending.Equals(*task)) {
            pending.Merge(*task);
            return;
        }
    }
    for (auto& r : line.running) {
        if (r.task->Equals(*task)) {
            r.task->Merge(*task);
            return;
        }
    }
    // The key is built before the task is moved away. Priorities 0, 5, 0 queued in that order get
    // seq 0, 1, 2 and sort as seq 1, 0, 2.
    const PendingKey key{task->Priority(), _nextSeq++};
    line.pending.emplace(key, Pending{std::move(task), hash});
    line.pendingByHash.emplace(hash, key);
    ProcessTask(provider);
}

void OrderTask::CancelTask(OrderTaskProvider provider, const std::string& path) {
    CheckProvider(provider);
    const FakeOrderTaskInfo lookup(provider, path);
    Line& line = L(provider);
    for (auto it = line.pending.begin(); it != line.pending.end(); ++it) {
        if (!lookup.Finds(*it->second.task)) continue;
        // This copy keeps the task alive once its entry is erased. A waiting task holds no slot,
        // so no pass is needed.
        TaskPtr task = it->second.task;
        ErasePending(line, it);
        CancelLogged(*task);
        return;
    }
    for (auto& r : line.running) {
        if (!lookup.Finds(*r.task)) continue;
        // Release erases the entry that r refers to, so only the returned pointer is used from
        // here on. It also removes the end handler, so a late completion cannot return the slot
        // twice.
        TaskPtr task = Release(provider, *r.task);
        ProcessTask(provider);
        CancelLogged(*task);
        return;
    }
}

void OrderTask::OnTaskEnded(OrderTaskProvider provider, IOrderTaskInfo& taskInfo) {
    if (Release(provider, taskInfo)) ProcessTask(provider);
}

OrderTask::TaskPtr OrderTask::Release(OrderTaskProvider provider, IOrderTaskInfo& taskInfo) {
    Line& line = L(provider);
    for (auto it = line.running.begin(); it != line.running.end(); ++it) {
        // Compares identity rather than Equals, so only the very task that ended is removed.
        if (it->task.get() != &taskInfo) continue;
        TaskPtr task = std::move(it->task);
        task->OnEnded().Remove(it->endedId);
        line.running.erase(it);
        ++line.tasksLeft;
        return task;
    }
    return nullptr;
}

void OrderTask::ProcessTask(OrderTaskProvider provider) {
    Line& line = L(provider);
    // If a task ends inside its own Start(), this raises the count from 0 to 1 and returns; the
    // outer loop then runs that pass, so the call stack does not grow with each such task.
    ++line.passesOwed;
    if (line.inPass) return;
    line.inPass = true;
    struct Done {
        Line& line;
        // Clears the flag even when a pass throws; left set, it would block this source's
        // scheduling for good.
        ~Done() { line.inPass = false; }
    } done{line};
    while (line.passesOwed > 0) {
        --line.passesOwed;
        RunPass(provider);
    }
}

void OrderTask::RunPass(OrderTaskProvider provider) {
    Line& line = L(provider);
    if (line.tasksLeft == 0 || line.pending.empty()) return;
    auto first = line.pending.begin();
    // The chosen task waits while its path is busy, and so does every other
    // pending task of the source: a pass starts nothing else.
    for (auto& r : line.running)
        if (r.task->Path() == first->second.task->Path()) return;

    TaskPtr task = first->second.task;
    ErasePending(line, first);
    --line.tasksLeft;
    // The handler and the running entry must exist before Start(), because a task may end inside
    // it and Release must find it there.
    const auto id = task->OnEnded().Add([this, provider](IOrderTaskInfo& t) { OnTaskEnded(provider, t); });
    line.running.push_back(Running{task, id});
    try {
        task->Start();
    } catch (const std::exception& e) {
        engine::Log::Error("[OrderTask] starting '{}' failed: {}", task->Path(), e.what());
        // Null when the task had already ended before throwing, so its slot is not returned again.
        // ProcessTask only records a pass here, since one is in progress.
        if (Release(provider, *task)) {
            ProcessTask(provider);
            CancelLogged(*task);
        }
    } catch (...) {
        engine::Log::Error("[OrderTask] starting '{}' failed with an unknown exception", task->Path());
        if (Release(provider, *task)) {
            ProcessTask(provider);
            CancelLogged(*task);
        }
    }
}

void OrderTask::ErasePending(Line& line, std::map<PendingKey, Pending>::iterator it) {
    auto [from, to] = line.pendingByHash.equal_range(it->second.hash);
    for (auto h = from; h != to; ++h) {
        // Entries with the same hash are told apart by seq, which is unique to each queued task.
        // The index entry goes first, while the iterator is still valid.
        if (h->second.seq == it->first.seq) {
            line.pendingByHash.erase(h);
            break;
        }
    }
    line.pending.erase(it);
}

}  // namespace lm
