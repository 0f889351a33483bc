#pragma once
// The base of the loads: the callbacks of everyone who asked for the result,
// and the equality that lets the queue fold equal loads into one.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "data/order/tasks/AOrderTaskInfo.h"

namespace lm {

template <typename T>
class ALoadTaskInfo : public AOrderTaskInfo<T> {
public:
    using Callback = std::function<void(T)>;

    ALoadTaskInfo(OrderTaskProvider provider, std::string path, Callback onFinished, std::int32_t priority)
        : AOrderTaskInfo<T>(provider, std::move(path), priority) {
        if (onFinished) _onFinished.push_back(std::move(onFinished));
    }

    // Equal to another load of the same value type with the same path and
    // source; the form of the data is not compared. A save is never equal
    // to a load, so it is never folded into one.
    bool Equals(const IOrderTaskInfo& other) const override {
        const auto* load = dynamic_cast<const ALoadTaskInfo<T>*>(&other);
        return load != nullptr && Equals(*load);
    }
    virtual bool Equals(const ALoadTaskInfo<T>& other) const {
        return this->Path() == other.Path() && this->Provider() == other.Provider();
    }
    // (hash(Path) * 397) ^ Provider in wrapping 32-bit arithmetic; the
    // Provider number alone for an empty path.
    std::int32_t GetHashCode() const override {
        const auto provider = static_cast<std::uint32_t>(this->Provider());
        if (this->Path().empty()) return static_cast<std::int32_t>(provider);
        const auto h = static_cast<std::uint32_t>(std::hash<std::string>{}(this->Path()));
        return static_cast<std::int32_t>((h * 397u) ^ provider);
    }
    bool IsLoad() const override { return true; }

    // Joins the other load's callbacks after this one's own; its priority,
    // request parameters and control are not taken over.
    void Merge(IOrderTaskInfo& task) override {
        auto* load = dynamic_cast<ALoadTaskInfo<T>*>(&task);
        if (load == nullptr || load == this) return;
        for (auto& callback : load->_onFinished) _onFinished.push_back(std::move(callback));
        load->_onFinished.clear();
    }

    // The callers get T's default; a later result reaches nobody.
    void CallCancel() override {
        auto callbacks = std::exchange(_onFinished, {});
        this->RunCallbacks(callbacks, T{});
    }

    bool HasCallbacks() const { return !_onFinished.empty(); }

protected:
    // The one completion handed to the provider. The task ends first, so the
    // queue has let it go before any caller sees the result: a request made
    // from inside a callback is queued anew.
    Callback Completion() {
        return [self = this->KeepAlive(), this](T result) { Finish(std::move(result)); };
    }
    void Finish(T result) {
        auto callbacks = std::exchange(_onFinished, {});
        this->CallEnded();
        this->RunCallbacks(callbacks, result);
    }

private:
    std::vector<Callback> _onFinished;
};

}  // namespace lm
