#pragma once
// Runs a program as a child and watches it from outside until it ends: for the benchmarks and
// tests that time a game's launch or read its memory while it runs.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace platform {

struct ChildRun {
    int status = -1;         // the exit status; -1 when it could not start, was killed or did not exit
    double seconds = 0;      // from launch to exit
    double cpuSeconds = 0;   // user + system time of the child
    long peakKb = 0;         // the most memory it ever held resident
};

// Runs args[0] with args[1..], its output (stdout and stderr) written to `outputPath`. While it
// runs, `poll` (when given) is called about every two milliseconds with its pid and the seconds
// since launch. A child still running after `timeoutSeconds` (when > 0) is killed.
ChildRun runChild(const std::vector<std::string>& args, const std::string& outputPath = "/dev/null",
                  const std::function<void(int pid, double seconds)>& poll = {}, double timeoutSeconds = 0);

// The user + system time a running process has used so far, from /proc; -1 when it cannot be read.
double cpuSecondsSoFar(int pid);

// A thread's name and the time it has spent on a processor so far, in the scheduler's own
// nanoseconds (finer than the process's 10 ms ticks).
struct ThreadCpu {
    std::string name;
    double seconds = 0;
};
// Every thread of a running process, by thread id; empty once it has ended. The scheduler books a
// thread's time only at a tick or a switch: a thread on a processor at the reading shows up to a tick
// less than it has used, as the process's own figure does. A span of seconds reads well from them, and
// a thread's use over a span is never more than the span; a frame's span needs thisThreadTimes.
std::map<int, ThreadCpu> threadCpuSeconds(int pid);

// The calling thread's figures: its time on a processor, from its CPU clock, which the kernel brings
// up to date on each read; its time runnable but waiting for one, booked each time it gets one back
// (so complete while it runs, though a virtual machine whose processors' clocks disagree can book more
// than passed); and how often it gave its processor up to wait (on I/O, a lock, a timer). Time the
// host of a virtual machine took the processor away for is in neither figure.
struct ThreadTimes {
    double onCpu = 0;
    double queued = 0;
    long waits = 0;
};
ThreadTimes thisThreadTimes();

// The text of a process's or thread's file under /proc; empty once it has gone (a thread listed a
// moment ago may have ended before it is read).
std::string procText(const std::string& path);

}  // namespace platform
