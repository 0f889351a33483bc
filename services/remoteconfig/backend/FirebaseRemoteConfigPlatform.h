#pragma once
// The device back end: plugs the service's readings into every value of its
// table, waits for the platform services' start-up, activates the values
// fetched in an earlier run, fetches fresh values and activates them, and
// reports each step through the shared platform state. Local defaults are
// never handed to the service: a key the service does not hold reads as its
// default.
//
// Continuations of the service's asynchronous operations always run from the
// main-thread queue, never inside the call that started them, so the events
// they raise reach subscribers that connect right after Initialize.

#include <chrono>
#include <memory>
#include <utility>

#include "engine/core/Event.h"
#include "engine/core/MainThreadQueue.h"
#include "runtime/prefs/PrefsBool.h"
#include "services/remoteconfig/ARemoteConfigPlatform.h"
#include "services/remoteconfig/backend/IRemoteConfigService.h"
#include "services/remoteconfig/backend/IServiceStartup.h"

namespace lm {

template <typename T>
class FirebaseRemoteConfigPlatform : public ARemoteConfigPlatform<T> {
    using Base = ARemoteConfigPlatform<T>;

public:
    static constexpr const char* FirstFetchPrefsKey = "local_first_fetch";

    // A null start-up counts as started.
    FirebaseRemoteConfigPlatform(std::shared_ptr<IRemoteConfigService> service,
                                 std::shared_ptr<IServiceStartup> startup)
        : _service(std::move(service)), _startup(std::move(startup)) {}

    void Initialize(typename Base::Defaults defaults) override {
        Base::Initialize(std::move(defaults));
        if (!_startup || _startup->IsInitialized()) {
            InitializeInner();
        } else {
            _startupConnection = _startup->SubscribeInitialized([this] { InitializeInner(); });
        }
    }

    void ConnectNativeRemoteGetters() override {
        for (auto& [key, value] : this->_defaults) {
            const std::string name = value.Key();
            std::shared_ptr<IRemoteConfigService> service = _service;
            value.InitializeNative(
                [service, name]() -> RemoteRead<std::int64_t> {
                    if (!service->HasValue(name)) return RemoteRead<std::int64_t>::Absent();
                    auto v = service->GetLong(name);
                    return v ? RemoteRead<std::int64_t>::Of(*v) : RemoteRead<std::int64_t>::Unreadable();
                },
                [service, name]() -> RemoteRead<double> {
                    if (!service->HasValue(name)) return RemoteRead<double>::Absent();
                    auto v = service->GetDouble(name);
                    return v ? RemoteRead<double>::Of(*v) : RemoteRead<double>::Unreadable();
                },
                [service, name]() -> RemoteRead<std::string> {
                    if (!service->HasValue(name)) return RemoteRead<std::string>::Absent();
                    auto v = service->GetString(name);
                    return v ? RemoteRead<std::string>::Of(std::move(*v)) : RemoteRead<std::string>::Absent();
                });
        }
    }

    // Whether the device holds values fetched and activated in some run.
    bool FirstFetchDone() { return _firstFetch.Value(); }

private:
    void InitializeInner() {
        _startupConnection.Disconnect();
        // Another back end started first: this one only serves its values.
        if (Base::IsInitialized()) return;
        Base::SetIsInitialized(true);
        Base::SetSettedDefaultValues(true);

        if (_firstFetch.Value()) {
            _service->ActivateAsync(OnMainThread<bool>([](bool activated) {
                if (activated)
                    Base::SetSettedCacheValues(true);
                else
                    Base::CallCacheActivate(false);
            }));
        } else {
            Base::CallCacheActivate(false);
        }
        _service->FetchAsync(std::chrono::seconds(0),
                             OnMainThread<RemoteFetchStatus>([this](RemoteFetchStatus s) { OnFetched(s); }));
    }

    void OnFetched(RemoteFetchStatus status) {
        switch (status) {
            case RemoteFetchStatus::Failure:
                Base::SetFetchedAndActivated(false);
                break;
            case RemoteFetchStatus::Success:
                _service->ActivateAsync(OnMainThread<bool>([this](bool activated) {
                    // Values that could not be activated are not in force.
                    Base::SetFetchedAndActivated(activated);
                    if (activated && !_firstFetch.Value()) _firstFetch.Set(true);
                }));
                break;
            case RemoteFetchStatus::Pending:
                break;
        }
    }

    // Wraps a continuation so that it runs from the main-thread queue, and not
    // at all once this platform is gone.
    template <typename Arg, typename F>
    std::function<void(Arg)> OnMainThread(F f) {
        std::weak_ptr<int> alive = _alive;
        return [alive, f = std::move(f)](Arg arg) {
            engine::MainThreadQueue::Post([alive, f, arg] {
                if (alive.lock()) f(arg);
            });
        };
    }

    std::shared_ptr<IRemoteConfigService> _service;
    std::shared_ptr<IServiceStartup> _startup;
    engine::Connection _startupConnection;
    PrefsBool _firstFetch{FirstFetchPrefsKey, false};
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace lm
