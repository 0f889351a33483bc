#pragma once
// One request in the load/save queue, as the queue sees it.

#include <cstdint>
#include <memory>
#include <string>

#include "data/order/OrderTaskProvider.h"
#include "engine/core/Event.h"

namespace lm {

class IOrderTaskInfo : public std::enable_shared_from_this<IOrderTaskInfo> {
public:
    virtual ~IOrderTaskInfo() = default;

    // Raised once, with the task itself, when its work is over (success,
    // failure or cancellation).
    virtual engine::Event<IOrderTaskInfo&>& OnEnded() = 0;
    virtual OrderTaskProvider Provider() const = 0;
    // Higher runs first.
    virtual std::int32_t Priority() const = 0;
    // The path or address the task reads or writes.
    virtual const std::string& Path() const = 0;
    // Begins the work; the task raises OnEnded later (or inside the call).
    virtual void Start() = 0;
    // Takes over the callbacks of an equal task, which is then dropped.
    virtual void Merge(IOrderTaskInfo& task) = 0;
    // Tells the task's callers that it was cancelled.
    virtual void CallCancel() = 0;

    // Whether the two are the same request (the queue merges them).
    virtual bool Equals(const IOrderTaskInfo& other) const { return this == &other; }
    virtual std::int32_t GetHashCode() const;
    virtual bool IsLoad() const { return false; }
};

}  // namespace lm
