/*
 * Load task that lets its base prepare a server request, then asks the base's provider for raw
 * bytes and gives it the base's completion as callback.
 */
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "data/order/OrderTaskValues.h"
#include "data/order/tasks/ALoadFromServerAllHostTaskInfo.h"

namespace lm {

// A bytes load from the level hosts; none when no host answered.
class LoadBytesFromServerAllHostTaskInfo : public ALoadFromServerAllHostTaskInfo<TaskBytes> {
public:
    // Unlike the loads through a single provider, this takes no OrderTaskProvider.
    LoadBytesFromServerAllHostTaskInfo(std::shared_ptr<ServerProvider> serverProvider, std::string path,
                                       ALoadTaskInfo<TaskBytes>::Callback onFinished, std::int32_t priority)
        : ALoadFromServerAllHostTaskInfo<TaskBytes>(std::move(serverProvider), std::move(path), std::move(onFinished),
                                                    priority) {}

    void Start() override {
        // Must come first: the lines below test _provider and dereference _serverRequestParams.
        this->PrepareServerStart();
        if (!this->_provider) {
            this->Finish(TaskBytes{});
            return;
        }
        this->_provider->LoadBytesAsync(*this->_serverRequestParams, this->_serverRequestControl, this->Completion());
    }
};

}  // namespace lm
