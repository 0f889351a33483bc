#pragma once
// A lookup record with a source and a path (priority 0), used to find a
// queued load; it does no work, and starting, merging or cancelling it is
// an error.

#include <stdexcept>
#include <string>
#include <utility>

#include "data/order/OrderTaskValues.h"
#include "data/order/tasks/AOrderTaskInfo.h"

namespace lm {

class FakeOrderTaskInfo : public AOrderTaskInfo<TaskText> {
public:
    FakeOrderTaskInfo(OrderTaskProvider provider, std::string path)
        : AOrderTaskInfo<TaskText>(provider, std::move(path), 0) {}

    void Start() override { throw std::logic_error("[FakeOrderTaskInfo] a lookup record does no work"); }
    void Merge(IOrderTaskInfo&) override { throw std::logic_error("[FakeOrderTaskInfo] a lookup record does no work"); }
    void CallCancel() override { throw std::logic_error("[FakeOrderTaskInfo] a lookup record does no work"); }

    // Whether the task is the load this record looks for: same source and path.
    bool Finds(const IOrderTaskInfo& task) const {
        return task.IsLoad() && task.Provider() == Provider() && task.Path() == Path();
    }
};

}  // namespace lm
