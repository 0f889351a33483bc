/*
 * Queued save task for a value written as JSON: the base class holds the value and the callbacks,
 * and Start connects them to the provider.
 */
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "data/order/tasks/ASaveTaskInfo.h"
#include "data/provider/ISaveJsonSerializeProvider.h"

namespace lm {

// Saves a T as JSON text through the provider; the callbacks get the success flag.
template <typename T>
class SaveJsonTaskInfo : public ASaveTaskInfo<T> {
public:
    SaveJsonTaskInfo(std::shared_ptr<ISaveJsonSerializeProvider> serializeProvider, OrderTaskProvider provider,
                     std::string path, T obj, typename ASaveTaskInfo<T>::Callback onFinished, std::int32_t priority)
        : ASaveTaskInfo<T>(provider, std::move(path), std::move(obj), std::move(onFinished), priority),
          _serializeProvider(std::move(serializeProvider)) {}

    void Start() override {
        if (!_serializeProvider) {
            // Finish ends the task first and then runs the callbacks with false, all before Start
            // returns.
            this->Finish(false);
            return;
        }
        // _data is passed without a move, unlike in the binary save, so the task keeps its value.
        _serializeProvider->template SaveJsonAsync<T>(this->Path(), this->_data, this->Completion());
    }

private:
    std::shared_ptr<ISaveJsonSerializeProvider> _serializeProvider;
};

}  // namespace lm
