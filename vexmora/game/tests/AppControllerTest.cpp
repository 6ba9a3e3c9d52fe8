// The quit signals in a child process: a start-up stuck in a call ends by the signal; once loading
// has finished, the signal only asks the frame loop to stop, so the way out can save.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "AppController.h"

namespace {

// A stuck start-up ends two seconds after the signal; a child left running would run for ever. The
// room between is for a loaded machine.
constexpr double kChildSeconds = 60;

// Runs `body` in a child; its wait status, or -1 when it is still running after `seconds`.
template <typename Body>
int statusOfChild(Body body, double seconds) {
    pid_t child = ::fork();
    if (child == 0) {
        body();
        ::_exit(0);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return status;
}

}  // namespace

TEST(QuitSignal, EndsAStartUpStuckInACall) {
    for (int signal : {SIGTERM, SIGINT}) {
        int status = statusOfChild(
            [signal] {
                AppController::installQuitSignalHandlers();
                int fds[2];
                if (::pipe(fds) != 0) ::_exit(3);
                ::raise(signal);
                char byte;
                // Nobody writes: this read would wait for ever, as on a FIFO.
                (void)::read(fds[0], &byte, 1);
                ::_exit(4);
            },
            kChildSeconds);
        ASSERT_NE(status, -1) << "still running after the signal " << signal;
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "signal " << signal << " status " << status;
    }
}

TEST(QuitSignal, AfterLoadingOnlyAsksTheFrameLoopToStop) {
    int status = statusOfChild(
        [] {
            AppController::installQuitSignalHandlers();
            AppController::startupDidFinish();
            ::raise(SIGTERM);
            // No alarm may be pending: the way out saves, however long that takes.
            ::_exit(::alarm(0) == 0 ? 0 : 5);
        },
        kChildSeconds);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
