/*
 * Queued save task for text: the base class holds the text and the callbacks, and Start passes the
 * text to the provider with the base's completion.
 */
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "data/order/tasks/ASaveTaskInfo.h"
#include "data/provider/ISaveStringSerializeProvider.h"

namespace lm {

// Saves text through the provider; the callbacks get the success flag.
class SaveStringTaskInfo : public ASaveTaskInfo<std::string> {
public:
    SaveStringTaskInfo(std::shared_ptr<ISaveStringSerializeProvider> serializeProvider, OrderTaskProvider provider,
                       std::string path, std::string obj, ASaveTaskInfo<std::string>::Callback onFinished,
                       std::int32_t priority)
        : ASaveTaskInfo<std::string>(provider, std::move(path), std::move(obj), std::move(onFinished), priority),
          _serializeProvider(std::move(serializeProvider)) {}

    void Start() override {
        // With no provider nothing is written, and the callbacks hear false during Start.
        if (!_serializeProvider) {
            this->Finish(false);
            return;
        }
        // The provider takes its own copy of the text; the completion keeps this task alive until
        // the flag arrives.
        _serializeProvider->SaveStringAsync(this->Path(), this->_data, this->Completion());
    }

private:
    std::shared_ptr<ISaveStringSerializeProvider> _serializeProvider;
};

}  // namespace lm
