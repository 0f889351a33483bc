#pragma once

#include <memory>
#include <string>
#include <utility>

#include "data/order/tasks/ASaveTaskInfo.h"
#include "data/provider/ISaveBinarySerializeProvider.h"

namespace lm {

// Saves a T as one binary record through the provider; the callbacks get the
// success flag. A task starts once: the value goes to the provider then.
template <typename T>
class SaveBinaryTaskInfo : public ASaveTaskInfo<T> {
public:
    SaveBinaryTaskInfo(std::shared_ptr<ISaveBinarySerializeProvider> serializeProvider, OrderTaskProvider provider,
                       std::string path, T obj, typename ASaveTaskInfo<T>::Callback onFinished, std::int32_t priority)
        : ASaveTaskInfo<T>(provider, std::move(path), std::move(obj), std::move(onFinished), priority),
          _serializeProvider(std::move(serializeProvider)) {}

    void Start() override {
        if (!_serializeProvider) {
            this->Finish(false);
            return;
        }
        _serializeProvider->template SaveBinaryAsync<T>(this->Path(), std::move(this->_data), this->Completion());
    }

private:
    std::shared_ptr<ISaveBinarySerializeProvider> _serializeProvider;
};

}  // namespace lm
