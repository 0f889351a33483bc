#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "TestKeys.h"
#include "services/remoteconfig/backend/FirebaseRemoteConfigPlatform.h"
#include "support/TestEnv.h"

namespace {
using lm::RemoteFetchStatus;
using lmtest::TestKey;
using Shared = lm::ARemoteConfigPlatform<>;

// A service whose completions arrive on worker threads, as an SDK's may.
class WorkerThreadService : public lm::IRemoteConfigService {
public:
    ~WorkerThreadService() override { Join(); }

    bool HasValue(const std::string& key) const override { return _activated && key == "coins"; }
    std::optional<std::int64_t> GetLong(const std::string&) const override { return 64; }
    std::optional<double> GetDouble(const std::string&) const override { return 64.0; }
    std::optional<std::string> GetString(const std::string&) const override { return "64"; }
    void FetchAsync(std::chrono::seconds, FetchCallback done) override {
        _workers.emplace_back([done] { done(RemoteFetchStatus::Success); });
    }
    void ActivateAsync(ActivateCallback done) override {
        // The service marks its values active before it reports; the flag is
        // only read on the main thread after the report was delivered there.
        _workers.emplace_back([this, done] {
            _activated = true;
            done(true);
        });
    }
    RemoteFetchStatus LastFetchStatus() const override { return RemoteFetchStatus::Success; }

    void Join() {
        for (auto& t : _workers)
            if (t.joinable()) t.join();
    }

private:
    std::vector<std::thread> _workers;
    bool _activated = false;
};

TEST(DeviceBackEndThreads, CompletionsFromWorkerThreadsAreAppliedOnTheMainThread) {
    auto service = std::make_shared<WorkerThreadService>();
    lm::FirebaseRemoteConfigPlatform<TestKey> p(service, nullptr);
    std::vector<bool> outcomes;
    auto c = Shared::OnFetchComplete.Connect([&](bool v) { outcomes.push_back(v); });
    p.Initialize(lmtest::TestTable());

    for (int i = 0; i < 2; ++i) {
        service->Join();  // the worker has posted its completion
        lmtest::RunFrames(1);
    }
    service->Join();
    lmtest::RunFrames(1);
    EXPECT_EQ(outcomes, std::vector<bool>{true});
    EXPECT_EQ(p.GetInt(TestKey::coins, false), 64);
}

}  // namespace
