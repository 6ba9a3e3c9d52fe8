#include "platform/LoaderGate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace platform {
namespace {

// The frame loop's wait ends only once every loader has let its pass go, however slow the loader.
TEST(LoaderGate, WaitingEndsOnlyWhenEveryPassIsLetGo) {
    std::atomic<bool> slowDone{false}, quickDone{false};
    std::thread slow([pass = LoaderGate::enter(), &slowDone]() mutable {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        slowDone = true;
        pass.release();
    });
    std::thread quick([pass = LoaderGate::enter(), &quickDone]() mutable {
        quickDone = true;
        pass.release();
    });
    EXPECT_GE(LoaderGate::working(), 1);
    LoaderGate::waitUntilIdle();
    EXPECT_TRUE(slowDone);
    EXPECT_TRUE(quickDone);
    EXPECT_EQ(LoaderGate::working(), 0);
    slow.join();
    quick.join();
}

// A pass counts once: moved, released twice or dropped unreleased, the count comes back to zero.
TEST(LoaderGate, APassCountsOnceHoweverItIsHandedOn) {
    {
        LoaderGate::Pass a = LoaderGate::enter();
        LoaderGate::Pass b = std::move(a);
        EXPECT_FALSE(a.held());
        EXPECT_EQ(LoaderGate::working(), 1);
        b.release();
        b.release();
        EXPECT_EQ(LoaderGate::working(), 0);
        LoaderGate::Pass c = LoaderGate::enter();
        c = LoaderGate::enter();
        EXPECT_EQ(LoaderGate::working(), 1);
    }
    EXPECT_EQ(LoaderGate::working(), 0);
    LoaderGate::waitUntilIdle();
}

}  // namespace
}  // namespace platform
