/*
 * Load task that lets its base prepare a server request, then asks the base's provider for text
 * and gives it the base's completion as callback.
 */
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "data/order/OrderTaskValues.h"
#include "data/order/tasks/ALoadFromServerAllHostTaskInfo.h"

namespace lm {

// A text load from the level hosts; the empty text when no host answered.
class LoadStringFromServerAllHostTaskInfo : public ALoadFromServerAllHostTaskInfo<TaskText> {
public:
    LoadStringFromServerAllHostTaskInfo(std::shared_ptr<ServerProvider> serverProvider, std::string path,
                                        ALoadTaskInfo<TaskText>::Callback onFinished, std::int32_t priority)
        : ALoadFromServerAllHostTaskInfo<TaskText>(std::move(serverProvider), std::move(path), std::move(onFinished),
                                                   priority) {}

    void Start() override {
        // Keep this ahead of the null test: _provider and the request fields are read only after
        // the preparation has run.
        this->PrepareServerStart();
        if (!this->_provider) {
            // No request is sent on this path, so the task has to be finished by hand.
            this->Finish(TaskText{});
            return;
        }
        this->_provider->LoadStringAsync(*this->_serverRequestParams, this->_serverRequestControl, this->Completion());
    }
};

}  // namespace lm
