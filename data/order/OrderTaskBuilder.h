#pragma once
// The fluent builder of one request through the load/save queue:
//
//   DM::OrderTask()->GetOrderTaskBuilder<TaskText>(OrderTaskProvider::ServersAll,
//                                                  OrderTaskResultDataType::String, "themegroup/s/12/15", 0)
//       .SetCallback([](TaskText text) { ... })
//       .BuildAndOrder();
//
//   DM::OrderTask()->GetOrderTaskBuilder<LevelModel>(OrderTaskProvider::Files,
//                                                    OrderTaskResultDataType::Json, cachedPath, 0)
//       .SetSaveObj(level)
//       .SetCallback([](bool saved) { ... })
//       .BuildAndOrder();
//
// T is the value loaded or saved. Text loads deliver TaskText, bytes loads
// TaskBytes (OrderTaskValues.h); a text or bytes load built with another T
// runs without a callback and logs a warning naming the path. The providers
// are the data facade's (DM). Saves exist for files only, as JSON or binary.
//
// BuildAndOrder() raises at once for misuse, before anything is queued:
//   std::logic_error        an empty path; the data facade not initialised
//   std::invalid_argument   a save without a value ("_saveObj")
//   std::out_of_range       a source outside the enumeration or a save not
//                           from Files ("_provider"); a form that the source
//                           has no task for, or that T cannot be read or
//                           written as (JSON needs from_json / to_json,
//                           binary the record interface of engine/serial)

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "data/DM.h"
#include "data/order/IOrderTaskInfo.h"
#include "data/order/OrderTask.h"
#include "data/order/OrderTaskProvider.h"
#include "data/order/OrderTaskResultDataType.h"
#include "data/order/OrderTaskValues.h"
#include "data/order/tasks/LoadBinaryTaskInfo.h"
#include "data/order/tasks/LoadBytesFromServerAllHostTaskInfo.h"
#include "data/order/tasks/LoadBytesTaskInfo.h"
#include "data/order/tasks/LoadJsonFromServerAllHostTaskInfo.h"
#include "data/order/tasks/LoadJsonTaskInfo.h"
#include "data/order/tasks/LoadStringFromServerAllHostTaskInfo.h"
#include "data/order/tasks/LoadStringTaskInfo.h"
#include "data/order/tasks/SaveBinaryTaskInfo.h"
#include "data/order/tasks/SaveJsonTaskInfo.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/serial/Binary.h"

namespace lm {

namespace detail {
template <typename T>
concept JsonReadable = std::default_initializable<T> && requires(const engine::Json& j) {
    j.template get<T>();
};
template <typename T>
concept JsonWritable = std::is_constructible_v<engine::Json, const T&>;
template <typename T>
concept BinaryRecord = std::default_initializable<T> &&
    requires(const T& value, T& target, engine::BinaryWriter& w, engine::BinaryReader& r) {
    { T::kTypeTag } -> std::convertible_to<std::uint32_t>;
    { T::kVersion } -> std::convertible_to<std::uint16_t>;
    value.Write(w);
    { target.Read(r) } -> std::convertible_to<bool>;
};
}  // namespace detail

template <typename T>
class OrderTaskBuilder {
public:
    using OrderTaskCallback = std::function<void(OrderTaskProvider, std::shared_ptr<IOrderTaskInfo>)>;

    OrderTaskBuilder(OrderTaskCallback orderTaskCallback, OrderTaskProvider provider, OrderTaskResultDataType dataType,
                     std::string path, std::int32_t priority)
        : _dataType(dataType),
          _path(std::move(path)),
          _priority(priority),
          _provider(provider),
          _orderTaskCallback(std::move(orderTaskCallback)) {}
    virtual ~OrderTaskBuilder() = default;

    // The value to save; makes the request a save (std::nullopt: a save
    // without a value, refused by BuildAndOrder).
    OrderTaskBuilder& SetSaveObj(std::optional<T> obj) {
        _saveObj = std::move(obj);
        _isSave = true;
        return *this;
    }
    // The result of a load.
    OrderTaskBuilder& SetCallback(std::function<void(T)> callback) requires(!std::is_same_v<T, bool>) {
        _callback = std::move(callback);
        return *this;
    }
    // The success flag of a save.
    OrderTaskBuilder& SetCallback(std::function<void(bool)> callback) {
        _boolCallback = std::move(callback);
        return *this;
    }
    // Used by ServersAll loads only.
    OrderTaskBuilder& SetServerRequestParams(std::optional<ServerRequestParams> requestParams) {
        _serverRequestParams = std::move(requestParams);
        return *this;
    }
    OrderTaskBuilder& SetServerRequestControl(std::shared_ptr<ServerRequestControl> control) {
        _serverRequestControl = std::move(control);
        return *this;
    }

    // Checks the request, builds its task and hands it to the queue; a save
    // hands over its value and callback, so a second order of the same save
    // is refused like a save without a value.
    virtual void BuildAndOrder() {
        if (_path.empty()) throw std::logic_error("[OrderTaskBuilder] a request needs a path");
        if (_isSave && !_saveObj) throw std::invalid_argument("_saveObj");
        std::shared_ptr<IOrderTaskInfo> task = _isSave ? BuildSave() : BuildLoad();
        if (_isSave) _saveObj.reset();
        if (_orderTaskCallback) _orderTaskCallback(_provider, std::move(task));
    }

protected:
    virtual std::shared_ptr<IOrderTaskInfo> BuildFileSave() {
        auto files = Need(DM::Files());
        switch (_dataType) {
            case OrderTaskResultDataType::Json:
                if constexpr (detail::JsonWritable<T>)
                    return std::make_shared<SaveJsonTaskInfo<T>>(files, _provider, _path, std::move(*_saveObj),
                                                                 std::move(_boolCallback), _priority);
                else
                    throw NoForm();
            case OrderTaskResultDataType::Binary:
                if constexpr (detail::BinaryRecord<T>)
                    return std::make_shared<SaveBinaryTaskInfo<T>>(files, _provider, _path, std::move(*_saveObj),
                                                                   std::move(_boolCallback), _priority);
                else
                    throw NoForm();
            default: throw NoForm();
        }
    }
    virtual std::shared_ptr<IOrderTaskInfo> BuildFileLoad() { return BuildPlainLoad(Need(DM::Files())); }
    virtual std::shared_ptr<IOrderTaskInfo> BuildServerLoad() { return BuildPlainLoad(Need(DM::Server())); }
    virtual std::shared_ptr<IOrderTaskInfo> BuildServerAllHostsLoad() {
        auto server = Need(DM::Server());
        switch (_dataType) {
            case OrderTaskResultDataType::Json:
                if constexpr (detail::JsonReadable<T>) {
                    auto task =
                        std::make_shared<LoadJsonFromServerAllHostTaskInfo<T>>(server, _path, _callback, _priority);
                    task->SetServerParams(_serverRequestParams);
                    task->SetServerControl(_serverRequestControl);
                    return task;
                } else {
                    throw NoForm();
                }
            case OrderTaskResultDataType::Bytes: {
                auto task = std::make_shared<LoadBytesFromServerAllHostTaskInfo>(server, _path, Fitting<TaskBytes>(),
                                                                                 _priority);
                task->SetServerParams(_serverRequestParams);
                task->SetServerControl(_serverRequestControl);
                return task;
            }
            case OrderTaskResultDataType::String: {
                auto task = std::make_shared<LoadStringFromServerAllHostTaskInfo>(server, _path, Fitting<TaskText>(),
                                                                                  _priority);
                task->SetServerParams(_serverRequestParams);
                task->SetServerControl(_serverRequestControl);
                return task;
            }
            default: throw NoForm();
        }
    }
    virtual std::shared_ptr<IOrderTaskInfo> BuildStreamingAssetsLoad() { return BuildPlainLoad(Need(DM::Streaming())); }
    virtual std::shared_ptr<IOrderTaskInfo> BuildResourceLoad() { return BuildPlainLoad(Need(DM::Resources())); }

private:
    std::shared_ptr<IOrderTaskInfo> BuildLoad() {
        switch (_provider) {
            case OrderTaskProvider::Files: return BuildFileLoad();
            case OrderTaskProvider::Server: return BuildServerLoad();
            case OrderTaskProvider::Resources: return BuildResourceLoad();
            case OrderTaskProvider::StreamingAssets: return BuildStreamingAssetsLoad();
            case OrderTaskProvider::ServersAll: return BuildServerAllHostsLoad();
        }
        throw std::out_of_range("_provider");
    }
    std::shared_ptr<IOrderTaskInfo> BuildSave() {
        if (_provider != OrderTaskProvider::Files) throw std::out_of_range("_provider");
        return BuildFileSave();
    }

    // A load of the four plain kinds through one provider; the server has no binary form.
    template <typename P>
    std::shared_ptr<IOrderTaskInfo> BuildPlainLoad(const std::shared_ptr<P>& provider) {
        switch (_dataType) {
            case OrderTaskResultDataType::Json:
                if constexpr (detail::JsonReadable<T>)
                    return std::make_shared<LoadJsonTaskInfo<T>>(provider, _provider, _path, _callback, _priority);
                else
                    throw NoForm();
            case OrderTaskResultDataType::Binary:
                if constexpr (detail::BinaryRecord<T> && std::is_base_of_v<ILoadBinarySerializeProvider, P>)
                    return std::make_shared<LoadBinaryTaskInfo<T>>(provider, _provider, _path, _callback, _priority);
                else
                    throw NoForm();
            case OrderTaskResultDataType::Bytes:
                return std::make_shared<LoadBytesTaskInfo>(provider, _provider, _path, Fitting<TaskBytes>(), _priority);
            case OrderTaskResultDataType::String:
                return std::make_shared<LoadStringTaskInfo>(provider, _provider, _path, Fitting<TaskText>(), _priority);
            default: throw NoForm();
        }
    }

    // The callback when T is the kind's value type; otherwise none, and the
    // result of the load reaches nobody.
    template <typename V>
    std::function<void(V)> Fitting() const {
        if constexpr (std::is_same_v<T, V>) {
            return _callback;
        } else {
            if (!_callback) return {};
            engine::Log::Warning(
                "[OrderTaskBuilder] the {} load of '{}' has a result callback of another type; "
                "its result reaches nobody",
                engine::EnumName(_dataType), _path);
            return {};
        }
    }

    template <typename P>
    std::shared_ptr<P> Need(const std::shared_ptr<P>& provider) const {
        if (!provider) throw std::logic_error("[OrderTaskBuilder] the data facade is not initialised (DM::Initialize)");
        return provider;
    }

    std::out_of_range NoForm() const {
        return std::out_of_range(fmt::format("[OrderTaskBuilder] no {} {} of this type from {} ('{}')",
                                             engine::EnumName(_dataType), _isSave ? "save" : "load",
                                             engine::EnumName(_provider), _path));
    }

    std::function<void(bool)> _boolCallback;
    std::function<void(T)> _callback;
    OrderTaskResultDataType _dataType;
    bool _isSave = false;
    std::string _path;
    std::int32_t _priority;
    OrderTaskProvider _provider;
    std::optional<T> _saveObj;
    std::shared_ptr<ServerRequestControl> _serverRequestControl;
    std::optional<ServerRequestParams> _serverRequestParams;
    OrderTaskCallback _orderTaskCallback;
};

template <typename T>
OrderTaskBuilder<T> OrderTask::GetOrderTaskBuilder(OrderTaskProvider provider, OrderTaskResultDataType dataType,
                                                   std::string path, std::int32_t priority) {
    return OrderTaskBuilder<T>(
        [this](OrderTaskProvider p, std::shared_ptr<IOrderTaskInfo> task) { OrderTaskInfo(p, std::move(task)); },
        provider, dataType, std::move(path), priority);
}

}  // namespace lm
