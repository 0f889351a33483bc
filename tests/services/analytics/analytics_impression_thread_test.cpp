// Ad networks report paid impressions on their own threads: the hub copies the
// record there and does the rest (adapters, bookkeeping) on the main thread.
// Runs under ThreadSanitizer too: a worker keeps changing its record after
// the call, which would race if the hub read it later.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "AnalyticsTestSupport.h"
#include "engine/core/MainThreadQueue.h"
#include "services/analytics/AnalyticsManager.h"
#include "support/TestEnv.h"

namespace {
using lm::AnalyticPlatforms;
using AM = lm::AnalyticsManager;

TEST(AnalyticsImpressionThreads, ImpressionsFromWorkerThreadsAreHandledOnTheMainThread) {
    auto journal = lmtest::InstallRecorders({AnalyticPlatforms::Firebase, AnalyticPlatforms::Adjust});
    AM::PreInitialize(AnalyticPlatforms::Firebase | AnalyticPlatforms::Adjust, AnalyticPlatforms::Firebase);
    AM::Initialize();
    AM::SetRevenueThresholdGetter([] { return 0.003f; });
    AM::AddAdsParamsGetter("level", [] { return lm::AnalyticsValue(std::int32_t{2}); });
    const auto mainThread = std::this_thread::get_id();

    constexpr int kThreads = 4;
    constexpr int kPerThread = 50;
    std::atomic<int> finished{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([t, &finished] {
            for (int i = 0; i < kPerThread; ++i) {
                auto ad = std::make_shared<lm::AdInfo>();
                ad->SetNetworkName("net" + std::to_string(t));
                ad->SetRevenue(0.002);
                if (t % 2 == 0)
                    AM::SendInterstitialImpressionTracked(ad, "level_start");
                else
                    AM::SendRewardedImpressionTracked(ad, "double_present");
                // The network goes on using its record.
                ad->SetRevenue(5.0);
                ad->SetNetworkName("reused");
            }
            finished.fetch_add(1);
        });
    }
    for (int frame = 0; frame < 100000 && (finished.load() < kThreads || !engine::MainThreadQueue::Empty()); ++frame) {
        lmtest::RunFrames(1);
        std::this_thread::yield();
    }
    for (auto& w : workers) w.join();
    lmtest::RunFrames(1);

    int impressions = 0;
    for (const auto& c : journal->calls) {
        EXPECT_EQ(c.thread, mainThread);
        if (c.op == "event") continue;
        ++impressions;
        EXPECT_DOUBLE_EQ(c.revenue, 0.002);
        EXPECT_NE(c.name, "reused");
        EXPECT_EQ(c.params, (lm::AnalyticsParams{{"level", 2}}));
    }
    EXPECT_EQ(impressions, kThreads * kPerThread * 2);  // two adapters
    // Every second impression reaches the threshold: two events each time.
    EXPECT_EQ(journal->Events("Firebase").size(), static_cast<std::size_t>(kThreads * kPerThread));
    EXPECT_EQ(AM::RewardsWatchedCount(), kThreads / 2 * kPerThread);
    EXPECT_EQ(AM::ImpressionRevenueSum(), 0.0f);
}

}  // namespace
