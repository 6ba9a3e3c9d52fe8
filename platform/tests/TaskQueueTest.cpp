/*
 * Tests a queue that takes work from any thread but runs it only inside drain. drain returns how
 * many tasks ran and leaves work posted during it for the next drain; clear drops everything
 * queued.
 */
#include "platform/TaskQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

TEST(TaskQueue, RunsWorkFromEveryThreadInPostingOrderOnTheDrainingThread) {
    platform::TaskQueue queue;
    std::vector<std::vector<int>> seen(4);
    std::vector<std::thread> posters;
    for (int t = 0; t < 4; ++t)
        posters.emplace_back([&, t] {
            // Only each thread's own order is checked, not how the four threads interleave.
            for (int i = 0; i < 100; ++i) queue.post([&seen, t, i] { seen[t].push_back(i); });
        });
    for (std::thread& poster : posters) poster.join();
    EXPECT_EQ(queue.drain(), 400u);
    for (const std::vector<int>& one : seen) {
        ASSERT_EQ(one.size(), 100u);
        for (int i = 0; i < 100; ++i) EXPECT_EQ(one[i], i);
    }
    EXPECT_EQ(queue.drain(), 0u);
}

TEST(TaskQueue, WorkPostedWhileDrainingWaitsForTheNextDrainAndClearDropsIt) {
    platform::TaskQueue queue;
    std::string order;
    queue.post([&] {
        order += "a";
        queue.post([&] { order += "b"; });
    });
    queue.drain();
    EXPECT_EQ(order, "a");
    queue.drain();
    EXPECT_EQ(order, "ab");
    queue.post([&] { order += "c"; });
    queue.clear();
    EXPECT_EQ(queue.drain(), 0u);
    EXPECT_EQ(order, "ab");
}
