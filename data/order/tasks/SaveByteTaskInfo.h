/*
 * Queued save task for raw bytes: the base class holds the bytes and the callbacks, and Start
 * passes the bytes to the provider with the base's completion.
 */
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "data/order/tasks/ASaveTaskInfo.h"
#include "data/provider/ISaveBytesSerializeProvider.h"

namespace lm {

// Saves bytes through the provider; the callbacks get the success flag.
class SaveByteTaskInfo : public ASaveTaskInfo<Bytes> {
public:
    SaveByteTaskInfo(std::shared_ptr<ISaveBytesSerializeProvider> serializeProvider, OrderTaskProvider provider,
                     std::string path, Bytes obj, ASaveTaskInfo<Bytes>::Callback onFinished, std::int32_t priority)
        : ASaveTaskInfo<Bytes>(provider, std::move(path), std::move(obj), std::move(onFinished), priority),
          _serializeProvider(std::move(serializeProvider)) {}

    void Start() override {
        if (!_serializeProvider) {
            this->Finish(false);
            return;
        }
        // The bytes are copied, not moved, so Data() still returns them afterwards. With
        // FileProvider an empty value reports false before this call returns.
        _serializeProvider->SaveBytesAsync(this->Path(), this->_data, this->Completion());
    }

private:
    std::shared_ptr<ISaveBytesSerializeProvider> _serializeProvider;
};

}  // namespace lm
