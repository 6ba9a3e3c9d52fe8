/*
 * Launches a program with fork and execv, then polls it with wait4 until it exits or a deadline
 * kills it. It collects the wall time, CPU time and peak resident memory of the run. The other
 * functions read /proc: a running process's CPU time so far, each of its threads' scheduler time,
 * and the calling thread's own CPU clock, queue time and voluntary switches. procText is the
 * reader they share, and it returns empty text when a file vanishes mid-read.
 */
#include "ChildProcess.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <sstream>
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace platform {

ChildRun runChild(const std::vector<std::string>& args, const std::string& outputPath,
                  const std::function<void(int pid, double seconds)>& poll, double timeoutSeconds) {
    ChildRun run;
    if (args.empty()) return run;
    std::vector<const char*> argv;
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    // execv needs a null-terminated array, and the c_str pointers stay valid because args outlives
    // the call.
    argv.push_back(nullptr);
    const auto started = std::chrono::steady_clock::now();
    // argv is built before the fork, so the child only opens, duplicates, execs and exits.
    const pid_t pid = ::fork();
    if (pid < 0) return run;
    if (pid == 0) {
        // When the output file cannot be opened, the child keeps the parent's stdout and stderr.
        const int out = ::open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out >= 0) {
            ::dup2(out, 1);
            ::dup2(out, 2);
            ::close(out);
        }
        ::execv(argv[0], const_cast<char* const*>(argv.data()));
        ::_exit(127);
    }
    auto elapsed = [&started] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    };
    int status = 0;
    struct rusage usage {};
    bool killed = false;
    for (;;) {
        // With WNOHANG the call returns 0 while the child runs, and usage is filled only once the
        // child is reaped.
        const pid_t done = ::wait4(pid, &status, WNOHANG, &usage);
        if (done == pid) break;
        // A failing wait4 returns the default run, with status -1 and zero figures.
        if (done < 0) return run;
        if (timeoutSeconds > 0 && elapsed() > timeoutSeconds) {
            ::kill(pid, SIGKILL);
            ::wait4(pid, &status, 0, &usage);
            killed = true;
            break;
        }
        if (poll) poll(pid, elapsed());
        // This sleep sets the roughly two-millisecond period between polls.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    run.seconds = elapsed();
    run.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
                     usage.ru_stime.tv_usec / 1e6;
    // On Linux ru_maxrss is reported in kilobytes.
    run.peakKb = usage.ru_maxrss;
    // Only an ordinary exit not ended by the timeout gives its code. Death by a signal, or the
    // timeout's kill, gives -1.
    run.status = !killed && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string procText(const std::string& path) {
    std::string text;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return text;
    char block[4096];
    ssize_t got;
    while ((got = ::read(fd, block, sizeof block)) > 0) text.append(block, static_cast<std::size_t>(got));
    ::close(fd);
    // Gone while being read (ESRCH): what was read may be cut short.
    if (got < 0) text.clear();
    return text;
}

double cpuSecondsSoFar(int pid) {
    const std::string stat = procText("/proc/" + std::to_string(pid) + "/stat");
    // The command name in parentheses may hold spaces: the fields are counted after its end.
    const std::size_t nameEnd = stat.rfind(')');
    // Text with no ")" is what an empty read gives, as when the process has ended.
    if (nameEnd == std::string::npos) return -1;
    std::istringstream fields(stat.substr(nameEnd + 1));
    std::string field;
    unsigned long long user = 0, system = 0;
    // State is field 3 of the line, user time 14 and system time 15.
    for (int number = 3; number <= 15 && fields >> field; ++number) {
        // The field just after ")" is the state and is numbered 3. For example, in "1 (a b) S 0
        // ...", counting starts at "S".
        if (number == 14) user = std::strtoull(field.c_str(), nullptr, 10);
        if (number == 15) system = std::strtoull(field.c_str(), nullptr, 10);
    }
    // A line with fewer than 15 fields leaves the stream failed, so the result is -1.
    if (!fields) return -1;
    // Clock ticks are turned into seconds: for example, 250 ticks at 100 per second give 2.5.
    return static_cast<double>(user + system) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

std::map<int, ThreadCpu> threadCpuSeconds(int pid) {
    std::map<int, ThreadCpu> threads;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task/";
    DIR* dir = ::opendir(tasks.c_str());
    if (!dir) return threads;
    while (const dirent* entry = ::readdir(dir)) {
        // The entries "." and ".." parse as 0 and are skipped.
        const int tid = std::atoi(entry->d_name);
        if (tid <= 0) continue;
        std::string name = procText(tasks + entry->d_name + "/comm");
        if (!name.empty() && name.back() == '\n') name.pop_back();
        long long ns = -1;
        // The first figure in schedstat is the thread's time on a processor, in nanoseconds.
        std::istringstream(procText(tasks + entry->d_name + "/schedstat")) >> ns;
        // Only threads whose figure read as non-negative are listed.
        if (ns >= 0) threads[tid] = {name, ns / 1e9};
    }
    ::closedir(dir);
    return threads;
}

ThreadTimes thisThreadTimes() {
    ThreadTimes times;
    timespec cpu{};
    // onCpu stays 0 when the thread's CPU clock cannot be read.
    if (::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu) == 0) times.onCpu = cpu.tv_sec + cpu.tv_nsec / 1e9;
    // The second figure, the time spent runnable on a queue; the first is the lazily updated CPU time.
    unsigned long long lazyCpu = 0, queuedNs = 0;
    if (std::istringstream(procText("/proc/thread-self/schedstat")) >> lazyCpu >> queuedNs)
        times.queued = queuedNs / 1e9;
    rusage usage{};
    // RUSAGE_THREAD is Linux-specific, and ru_nvcsw counts voluntary context switches.
    if (::getrusage(RUSAGE_THREAD, &usage) == 0) times.waits = usage.ru_nvcsw;
    return times;
}

}  // namespace platform
