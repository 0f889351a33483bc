#pragma once
// An offline back end that serves the local defaults as if they were remote.
// It completes its start-up on the next frame (through the main-thread queue),
// never inside Initialize, like a service that answers at once.

#include <memory>

#include "engine/core/MainThreadQueue.h"
#include "services/remoteconfig/ARemoteConfigPlatform.h"

namespace lm {

template <typename T>
class MockupRemoteConfigPlatform : public ARemoteConfigPlatform<T> {
    using Base = ARemoteConfigPlatform<T>;

public:
    void Initialize(typename Base::Defaults defaults) override {
        Base::Initialize(std::move(defaults));
        std::weak_ptr<int> alive = _alive;
        engine::MainThreadQueue::Post([alive] {
            if (!alive.lock()) return;
            Base::SetIsInitialized(true);
            Base::SetSettedDefaultValues(true);
            Base::SetSettedCacheValues(true);
            Base::SetFetchedAndActivated(true);
        });
    }

    // Each getter suits only the value's own type.
    void ConnectNativeRemoteGetters() override {
        for (auto& [key, value] : this->_defaults) {
            const RemoteDefault def = value.DefaultValue();
            value.InitializeNative(
                [def]() {
                    if (auto* v = std::get_if<std::int32_t>(&def)) return RemoteRead<std::int64_t>::Of(*v);
                    return RemoteRead<std::int64_t>::Unreadable();
                },
                [def]() {
                    if (auto* v = std::get_if<float>(&def)) return RemoteRead<double>::Of(*v);
                    return RemoteRead<double>::Unreadable();
                },
                [def]() {
                    if (auto* v = std::get_if<std::string>(&def)) return RemoteRead<std::string>::Of(*v);
                    return RemoteRead<std::string>::Unreadable();
                });
        }
    }

private:
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace lm
