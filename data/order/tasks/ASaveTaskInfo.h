#pragma once
// The base of the saves: the value to save and the callbacks of the success
// flag. A save is equal only to itself, so every save runs by itself.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "data/order/tasks/AOrderTaskInfo.h"

namespace lm {

template <typename T>
class ASaveTaskInfo : public AOrderTaskInfo<T> {
public:
    using Callback = std::function<void(bool)>;

    ASaveTaskInfo(OrderTaskProvider provider, std::string path, T obj, Callback onFinished, std::int32_t priority)
        : AOrderTaskInfo<T>(provider, std::move(path), priority), _data(std::move(obj)) {
        if (onFinished) _onFinished.push_back(std::move(onFinished));
    }

    // Joins the other save's callbacks; its value is not taken over.
    void Merge(IOrderTaskInfo& task) override {
        auto* save = dynamic_cast<ASaveTaskInfo<T>*>(&task);
        if (save == nullptr || save == this) return;
        for (auto& callback : save->_onFinished) _onFinished.push_back(std::move(callback));
        save->_onFinished.clear();
    }

    void CallCancel() override {
        auto callbacks = std::exchange(_onFinished, {});
        this->RunCallbacks(callbacks, false);
    }

    bool HasCallbacks() const { return !_onFinished.empty(); }
    const T& Data() const { return _data; }

protected:
    // As for loads: the task ends before its callers hear of the result.
    Callback Completion() {
        return [self = this->KeepAlive(), this](bool saved) { Finish(saved); };
    }
    void Finish(bool saved) {
        auto callbacks = std::exchange(_onFinished, {});
        this->CallEnded();
        this->RunCallbacks(callbacks, saved);
    }

    T _data;

private:
    std::vector<Callback> _onFinished;
};

}  // namespace lm
