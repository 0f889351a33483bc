/*
 * Queued load task for a JSON value: the provider gets the path and the base class's completion,
 * which receives the finished T.
 */
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "data/order/tasks/ALoadTaskInfo.h"
#include "data/provider/ILoadJsonSerializeProvider.h"

namespace lm {

// Loads JSON text through the provider and parses it into a T; T's default on failure.
template <typename T>
class LoadJsonTaskInfo : public ALoadTaskInfo<T> {
public:
    LoadJsonTaskInfo(std::shared_ptr<ILoadJsonSerializeProvider> serializeProvider, OrderTaskProvider provider,
                     std::string path, typename ALoadTaskInfo<T>::Callback onFinished, std::int32_t priority)
        : ALoadTaskInfo<T>(provider, std::move(path), std::move(onFinished), priority),
          _serializeProvider(std::move(serializeProvider)) {}

    void Start() override {
        if (!_serializeProvider) {
            this->Finish(T{});
            return;
        }
        // FileProvider reads JSON text through LoadStringAsync, so an empty file is replaced by
        // the text of its ".tmp" twin when there is one.
        _serializeProvider->template LoadJsonAsync<T>(this->Path(), this->Completion());
    }

private:
    std::shared_ptr<ILoadJsonSerializeProvider> _serializeProvider;
};

}  // namespace lm
