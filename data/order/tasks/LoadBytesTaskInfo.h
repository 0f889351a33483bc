/*
 * Queued load task for raw bytes: Start passes the path to the provider and the base class's
 * completion receives the result.
 */
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "data/order/OrderTaskValues.h"
#include "data/order/tasks/ALoadTaskInfo.h"
#include "data/provider/ILoadBytesSerializeProvider.h"

namespace lm {

// Loads bytes through the provider; none on failure.
class LoadBytesTaskInfo : public ALoadTaskInfo<TaskBytes> {
public:
    LoadBytesTaskInfo(std::shared_ptr<ILoadBytesSerializeProvider> serializeProvider, OrderTaskProvider provider,
                      std::string path, ALoadTaskInfo<TaskBytes>::Callback onFinished, std::int32_t priority)
        : ALoadTaskInfo<TaskBytes>(provider, std::move(path), std::move(onFinished), priority),
          _serializeProvider(std::move(serializeProvider)) {}

    void Start() override {
        if (!_serializeProvider) {
            this->Finish(TaskBytes{});
            return;
        }
        // The callback can run before this call returns: FileProvider does so for a refused path
        // or when neither the file nor its ".tmp" twin exists. Code added after this line must
        // allow for a task that has already ended.
        _serializeProvider->LoadBytesAsync(this->Path(), this->Completion());
    }

private:
    std::shared_ptr<ILoadBytesSerializeProvider> _serializeProvider;
};

}  // namespace lm
