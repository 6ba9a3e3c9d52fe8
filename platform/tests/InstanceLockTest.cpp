/*
 * Checks that an InstanceLock lets only one holder claim a home at a time. A second lock in the
 * same process is refused, and so is a lock in a forked child. A different home path stays free.
 * The claim ends once its holder leaves scope.
 */
#include "platform/InstanceLock.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/LogCapture.h"

using platform::LogCapture;

TEST(InstanceLock, OneHolderPerHomeUntilItGoes) {
    const std::string home = std::string(TEST_BINARY_DIR) + "/lock-home";
    // Removes anything an earlier run left at this path, so it cannot change the outcome of the
    // first acquire.
    std::filesystem::remove_all(home);
    LogCapture log;
    {
        platform::InstanceLock first;
        ASSERT_TRUE(first.acquire(home));
        EXPECT_TRUE(first.held());

        platform::InstanceLock second;
        EXPECT_FALSE(second.acquire(home)) << "a second holder in this process";
        // The refused acquire must log exactly one line, and that line names the home in question.
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("Another instance of the game is running with the home " + home),
                  std::string::npos);

        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child ends with _exit, which skips the test framework's teardown and static
        // destructors; its exit code reports whether it got the lock.
        if (child == 0) {
            platform::InstanceLock other;
            ::_exit(other.acquire(home) ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_EQ(WEXITSTATUS(status), 1) << "another process is refused";

        platform::InstanceLock elsewhere;
        EXPECT_TRUE(elsewhere.acquire(home + "/other")) << "another home is free";
    }
    platform::InstanceLock afterwards;
    EXPECT_TRUE(afterwards.acquire(home)) << "released when its holder went";
}
