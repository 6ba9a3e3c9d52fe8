#pragma once
// What a minimised game costs, for the games' benchmarks: the game runs in a real window on a
// desktop of its own (ManagedDesktop.h), is brought to its first screen and minimised, and once its
// log says it entered the background and it has settled, its processor time is read over a span,
// for the whole process and for each of its threads. It is then brought back and closed; its log's
// two lifecycle lines tell how many frames it drew while minimised. Header-only, like the desktop.
#include "platform/ChildProcess.h"

#include <dirent.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

// Last: X11's macros would rename parts of what follows them.
#include "platform/tests/ManagedDesktop.h"

namespace desktoptest {

struct ThreadShare {
    std::string name;
    double cores = 0;  // share of one core over the measured span
};

struct MinimisedRun {
    std::string error;                 // why nothing was measured; empty when measured
    double cores = -1;                 // the whole process (its threads summed), share of one core
    std::vector<ThreadShare> threads;  // busiest first
    long long framesEntering = -1;     // frames drawn when the game entered the background
    long long framesReturning = -1;    // and when it returned to the foreground
    int status = -1;                   // the game's exit status
};

// The text of a file, empty when it cannot be read.
inline std::string fileText(const std::string& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The frame count of the log line "lifecycle: <move> after N frames drawn", or -1 without one.
inline long long framesLogged(const std::string& log, const std::string& move) {
    const std::string mark = "lifecycle: " + move + " after ";
    const std::size_t at = log.find(mark);
    if (at == std::string::npos) return -1;
    std::istringstream number(log.substr(at + mark.size()));
    long long frames = -1;
    return number >> frames ? frames : -1;
}

// Each thread's name and run time so far (ns, from the scheduler's own count), by thread id.
inline std::map<int, std::pair<std::string, long long>> threadTimes(int pid) {
    std::map<int, std::pair<std::string, long long>> times;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = ::opendir(tasks.c_str());
    if (!dir) return times;
    while (const dirent* entry = ::readdir(dir)) {
        const int tid = std::atoi(entry->d_name);
        if (tid <= 0) continue;
        std::string name = platform::procText(tasks + "/" + entry->d_name + "/comm");
        if (!name.empty() && name.back() == '\n') name.pop_back();
        long long ns = -1;
        std::istringstream(platform::procText(tasks + "/" + entry->d_name + "/schedstat")) >> ns;
        if (ns >= 0) times[tid] = {name, ns};
    }
    ::closedir(dir);
    return times;
}

// Starts `args` (a game whose window is titled `title`) on a desktop of its own with OpenAL Soft's
// silent output, its log written to `logPath`; once `firstScreen` holds, minimises it and measures
// `seconds` of it in the background after `settleSeconds`.
inline MinimisedRun measureMinimised(const std::vector<std::string>& args, const std::string& logPath,
                                     const char* title, const std::function<bool()>& firstScreen, double seconds,
                                     double settleSeconds = 1.0, double timeoutSeconds = 180) {
    MinimisedRun result;
    ManagedDesktop desktop;
    if (!desktop.startServer(1280, 800, result.error) || !desktop.startWindowManager(result.error)) return result;
    auto logged = [&](const char* line) { return fileText(logPath).find(line) != std::string::npos; };
    bool played = false;
    auto play = [&](int pid) {
        ManagedWindow window(desktop);
        if (!waitUntil([&] { return window.find(title); }, 10)) return void(result.error = "no game window");
        // The first screen is seen for a moment, as a player sees it, before the window goes.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        window.minimise();
        if (!waitUntil([&] { return window.minimised(); }, 5)) return void(result.error = "the window stayed up");
        if (!waitUntil([&] { return logged("lifecycle: entered the background"); }, 10))
            return void(result.error = "the game never entered the background");
        std::this_thread::sleep_for(std::chrono::duration<double>(settleSeconds));
        const double cpuBefore = platform::cpuSecondsSoFar(pid);
        const auto threadsBefore = threadTimes(pid);
        const auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        const double cpuAfter = platform::cpuSecondsSoFar(pid);
        const auto threadsAfter = threadTimes(pid);
        const double span = secondsSince(start);
        if (cpuBefore >= 0 && cpuAfter >= 0) result.cores = (cpuAfter - cpuBefore) / span;
        for (const auto& [tid, after] : threadsAfter) {
            const auto before = threadsBefore.find(tid);
            const long long ns = after.second - (before == threadsBefore.end() ? 0 : before->second.second);
            const std::string name = tid == pid ? "main" : after.first + "/" + std::to_string(tid);
            result.threads.push_back({name, ns / 1e9 / span});
        }
        // The scheduler's nanoseconds, where the process's own count moves in 10 ms ticks: a tick in
        // ten seconds is already a fifth of the target.
        if (!result.threads.empty()) {
            result.cores = 0;
            for (const ThreadShare& thread : result.threads) result.cores += thread.cores;
        }
        std::sort(result.threads.begin(), result.threads.end(),
                  [](const ThreadShare& a, const ThreadShare& b) { return a.cores > b.cores; });
        window.bringBack();
        if (!waitUntil([&] { return logged("lifecycle: returning to the foreground"); }, 10))
            result.error = "the game never came back to the foreground";
        window.close();
    };
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const std::string savedDriver = driver ? driver : "";
    ::setenv("DISPLAY", desktop.name().c_str(), 1);
    ::unsetenv("SDL_VIDEODRIVER");
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    const platform::ChildRun run = platform::runChild(args, logPath, [&](int pid, double) {
        if (played || !firstScreen()) return;
        played = true;
        play(pid);
        // A run gone wrong ends now rather than at the time-out.
        if (!result.error.empty()) ::kill(pid, SIGTERM);
    }, timeoutSeconds);
    if (driver) ::setenv("SDL_VIDEODRIVER", savedDriver.c_str(), 1);
    result.status = run.status;
    const std::string log = fileText(logPath);
    result.framesEntering = framesLogged(log, "entered the background");
    result.framesReturning = framesLogged(log, "returning to the foreground");
    if (!played && result.error.empty()) result.error = "the game never reached its first screen";
    return result;
}

// Why a run's figure does not count: it was not measured, the game drew while minimised, or it did
// not end cleanly; empty when it counts.
inline std::string minimisedRunFailure(const MinimisedRun& run) {
    if (!run.error.empty()) return run.error;
    if (run.framesEntering < 0 || run.framesReturning < 0) return "the game's log has no lifecycle lines";
    if (run.framesEntering != run.framesReturning)
        return "the game drew " + std::to_string(run.framesReturning - run.framesEntering) + " frames while minimised";
    if (run.status != 0) return "the game exited with status " + std::to_string(run.status);
    return "";
}

// The busiest threads as "main 0.12%, name/tid 0.03%, ...", for a benchmark's label.
inline std::string busiestThreads(const MinimisedRun& run, std::size_t count = 3) {
    std::string text;
    for (std::size_t i = 0; i < std::min(count, run.threads.size()); ++i) {
        std::ostringstream share;
        share.precision(2);
        share << std::fixed << run.threads[i].cores * 100;
        text += (i ? ", " : "") + run.threads[i].name + " " + share.str() + "%";
    }
    return text;
}

// A benchmark's iterations, each one minimised run of `runOnce` measured over `seconds`: the figure
// `minimised_cores` and the busiest threads of the last run; a run that does not count ends it.
template <typename State, typename RunOnce>
void benchmarkMinimised(State& state, RunOnce runOnce, double seconds) {
    MinimisedRun run;
    for (auto _ : state) {
        run = runOnce();
        const std::string failure = minimisedRunFailure(run);
        if (!failure.empty()) {
            state.SkipWithError(failure.c_str());
            break;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["minimised_cores"] = run.cores;
    state.SetLabel(busiestThreads(run));
}

}  // namespace desktoptest
