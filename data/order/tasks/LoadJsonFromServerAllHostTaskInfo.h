/*
 * Load task that lets its base prepare a server request and then asks the base's provider for
 * JSON, delivered as a T through the base's completion.
 */
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "data/order/OrderTaskValues.h"
#include "data/order/tasks/ALoadFromServerAllHostTaskInfo.h"

namespace lm {

// A JSON load from the level hosts; T's default when no host answered.
template <typename T>
class LoadJsonFromServerAllHostTaskInfo : public ALoadFromServerAllHostTaskInfo<T> {
public:
    LoadJsonFromServerAllHostTaskInfo(std::shared_ptr<ServerProvider> serverProvider, std::string path,
                                      typename ALoadTaskInfo<T>::Callback onFinished, std::int32_t priority)
        : ALoadFromServerAllHostTaskInfo<T>(std::move(serverProvider), std::move(path), std::move(onFinished),
                                            priority) {}

    void Start() override {
        // The preparation precedes every use of _provider, _serverRequestParams and
        // _serverRequestControl below.
        this->PrepareServerStart();
        if (!this->_provider) {
            // Calling Finish here ends the task even though no request goes out, so T needs a
            // default constructor.
            this->Finish(T{});
            return;
        }
        this->_provider->template LoadJsonAsync<T>(*this->_serverRequestParams, this->_serverRequestControl,
                                                   this->Completion());
    }
};

}  // namespace lm
