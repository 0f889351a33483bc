#pragma once
// The base of every task record: source, priority, path, the end event and,
// for host downloads, the request parameters and control.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/order/IOrderTaskInfo.h"
#include "data/provider/ServerProvider.h"
#include "data/provider/ServerRequestControl.h"
#include "data/provider/ServerRequestParams.h"
#include "engine/core/Log.h"

namespace lm {

template <typename T>
class AOrderTaskInfo : public IOrderTaskInfo {
public:
    AOrderTaskInfo(OrderTaskProvider provider, std::string path, std::int32_t priority)
        : _provider(provider), _priority(priority), _path(std::move(path)) {}

    engine::Event<IOrderTaskInfo&>& OnEnded() override { return _onEnded; }
    OrderTaskProvider Provider() const override { return _provider; }
    std::int32_t Priority() const override { return _priority; }
    const std::string& Path() const override { return _path; }

    const std::optional<ServerRequestParams>& RequestParams() const { return _serverRequestParams; }
    const std::shared_ptr<ServerRequestControl>& RequestControl() const { return _serverRequestControl; }
    // Each sets its value only when given one.
    void SetServerParams(std::optional<ServerRequestParams> serverRequestParams) {
        if (serverRequestParams) _serverRequestParams = std::move(serverRequestParams);
    }
    void SetServerControl(std::shared_ptr<ServerRequestControl> serverRequestControl) {
        if (serverRequestControl) _serverRequestControl = std::move(serverRequestControl);
    }

protected:
    // Tells the queue (when it listens) that the task has ended.
    void CallEnded() {
        if (!_onEnded.Empty()) _onEnded.Invoke(*this);
    }

    // Keeps the task alive while a provider holds its completion.
    std::shared_ptr<IOrderTaskInfo> KeepAlive() { return weak_from_this().lock(); }

    // Runs each callback in joining order; one that throws is logged and the
    // others still run.
    template <typename V>
    void RunCallbacks(std::vector<std::function<void(V)>>& callbacks, const V& value) noexcept {
        for (auto& callback : callbacks) {
            if (!callback) continue;
            try {
                callback(value);
            } catch (const std::exception& e) {
                engine::Log::Error("[OrderTask] a callback of '{}' failed: {}", _path, e.what());
            } catch (...) {
                engine::Log::Error("[OrderTask] a callback of '{}' failed with an unknown exception", _path);
            }
        }
    }

    std::optional<ServerRequestParams> _serverRequestParams;
    std::shared_ptr<ServerRequestControl> _serverRequestControl;

private:
    engine::Event<IOrderTaskInfo&> _onEnded;
    OrderTaskProvider _provider;
    std::int32_t _priority;
    std::string _path;
};

}  // namespace lm
