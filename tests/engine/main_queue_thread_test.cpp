// The main-thread queue filled from several threads at once.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/core/MainThreadQueue.h"

TEST(MainThreadQueueThreads, EveryPostRunsOnceInPerThreadOrder) {
    constexpr int kThreads = 8, kEach = 500;
    // Each posting thread has its own list, but the lists are filled by the actions, which run in
    // Drain on this thread and so need no lock.
    std::vector<std::vector<int>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t, &seen] {
            // t and i are captured by value because the action runs after the loop has moved on.
            for (int i = 0; i < kEach; ++i) engine::MainThreadQueue::Post([t, i, &seen] { seen[t].push_back(i); });
        });
    int ran = 0;
    while (ran < kThreads * kEach) ran += engine::MainThreadQueue::Drain();
    for (auto& th : threads) th.join();
    // Any action run twice would lift the total above 4000.
    ran += engine::MainThreadQueue::Drain();
    EXPECT_EQ(ran, kThreads * kEach);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kEach));
        for (int i = 0; i < kEach; ++i) ASSERT_EQ(seen[t][i], i);
    }
}
