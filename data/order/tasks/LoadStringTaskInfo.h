#pragma once

#include <memory>
#include <string>
#include <utility>

#include "data/order/OrderTaskValues.h"
#include "data/order/tasks/ALoadTaskInfo.h"
#include "data/provider/ILoadStringSerializeProvider.h"

namespace lm {

// Loads text through the provider. On failure the file and resource
// providers report none, the server and streaming-asset providers the empty text.
class LoadStringTaskInfo : public ALoadTaskInfo<TaskText> {
public:
    LoadStringTaskInfo(std::shared_ptr<ILoadStringSerializeProvider> serializeProvider, OrderTaskProvider provider,
                       std::string path, ALoadTaskInfo<TaskText>::Callback onFinished, std::int32_t priority)
        : ALoadTaskInfo<TaskText>(provider, std::move(path), std::move(onFinished), priority),
          _serializeProvider(std::move(serializeProvider)) {}

    void Start() override {
        if (!_serializeProvider) {
            this->Finish(TaskText{});
            return;
        }
        _serializeProvider->LoadStringAsync(this->Path(), this->Completion());
    }

private:
    std::shared_ptr<ILoadStringSerializeProvider> _serializeProvider;
};

}  // namespace lm
