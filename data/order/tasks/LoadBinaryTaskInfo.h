/*
 * Queued load task for one binary record: it hands its path to the provider and passes the base
 * class's completion as the callback that brings the record back.
 */
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "data/order/tasks/ALoadTaskInfo.h"
#include "data/provider/ILoadBinarySerializeProvider.h"

namespace lm {

// Loads one binary record of type T through the provider; T's default on failure.
template <typename T>
class LoadBinaryTaskInfo : public ALoadTaskInfo<T> {
public:
    LoadBinaryTaskInfo(std::shared_ptr<ILoadBinarySerializeProvider> serializeProvider, OrderTaskProvider provider,
                       std::string path, typename ALoadTaskInfo<T>::Callback onFinished, std::int32_t priority)
        : ALoadTaskInfo<T>(provider, std::move(path), std::move(onFinished), priority),
          _serializeProvider(std::move(serializeProvider)) {}

    void Start() override {
        // A task without a provider must still finish, or its callers would wait for a result that
        // cannot come.
        if (!_serializeProvider) {
            this->Finish(T{});
            return;
        }
        _serializeProvider->template LoadBinaryAsync<T>(this->Path(), this->Completion());
    }

private:
    // Shared ownership, so the provider stays alive while the task waits in the queue.
    std::shared_ptr<ILoadBinarySerializeProvider> _serializeProvider;
};

}  // namespace lm
