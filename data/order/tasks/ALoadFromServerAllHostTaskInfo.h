#pragma once
// The base of the loads from the level hosts, each host tried in turn. The
// request parameters and control are the builder's when it set them, else
// made at start; cancelling sets the control's cancel flag so the running
// request stops.

#include <memory>
#include <string>
#include <utility>

#include "data/order/tasks/ALoadTaskInfo.h"
#include "data/provider/ServerProvider.h"

namespace lm {

template <typename T>
class ALoadFromServerAllHostTaskInfo : public ALoadTaskInfo<T> {
public:
    ALoadFromServerAllHostTaskInfo(std::shared_ptr<ServerProvider> serverProvider, std::string path,
                                   typename ALoadTaskInfo<T>::Callback onFinished, std::int32_t priority)
        : ALoadTaskInfo<T>(OrderTaskProvider::ServersAll, std::move(path), std::move(onFinished), priority),
          _provider(std::move(serverProvider)) {}

    void CallCancel() override {
        if (this->_serverRequestControl) this->_serverRequestControl->ShouldCancel = true;
        ALoadTaskInfo<T>::CallCancel();
    }

protected:
    void PrepareServerStart() {
        if (!this->_serverRequestParams) this->_serverRequestParams.emplace(this->Path(), ServerPathType::AllHosts);
        if (!this->_serverRequestControl) this->_serverRequestControl = std::make_shared<ServerRequestControl>();
    }

    std::shared_ptr<ServerProvider> _provider;
};

}  // namespace lm
