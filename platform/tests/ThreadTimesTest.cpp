// A thread's own figures as a test's frame reads them: its time on a processor exact when read, whatever
// the scheduler last booked, never more than the wall clock allows, and its waits counted.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <thread>

#include "platform/ChildProcess.h"

namespace {

double ownCpuSeconds() {
    timespec time{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) + time.tv_nsec / 1e9;
}

}  // namespace

TEST(ThreadTimesTest, ThisThreadsTimeOnAProcessorFitsItsWallTimeAndItsWaitsAreCounted) {
    const auto wallStart = std::chrono::steady_clock::now();
    const platform::ThreadTimes start = platform::thisThreadTimes();
    // 30 ms of this thread's own processor time, then a sleep it gives its processor up for.
    const double until = ownCpuSeconds() + 0.030;
    while (ownCpuSeconds() < until) {}
    // Read while still on the processor: the scheduler's figure would lag behind what the clock just said.
    const double spun = ownCpuSeconds();
    const platform::ThreadTimes busy = platform::thisThreadTimes();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const platform::ThreadTimes end = platform::thisThreadTimes();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

    EXPECT_GE(busy.onCpu, spun);
    EXPECT_LE(end.onCpu - start.onCpu, wall);
    EXPECT_GE(end.waits - busy.waits, 1) << "the sleep gave the processor up";
}
