#pragma once
// What a minimised game costs, for the games' benchmarks and window tests: the game runs in a real
// window on a desktop of its own (ManagedDesktop.h), is brought to its first screen and minimised,
// and once its log says it entered the background and it has settled, its processor time is read
// over a span, for each of its threads and summed. It is then brought back and closed; its log's
// lifecycle lines tell how many frames it drew while minimised. Header-only, like the desktop.
#include "platform/ChildProcess.h"
#include "platform/tests/LifecycleMoves.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Last: X11's macros would rename parts of what follows them.
#include "platform/tests/ManagedDesktop.h"

namespace desktoptest {

struct ThreadShare {
    std::string name;
    double cores = 0;  // share of one core over the measured span
};

// A process's processor time over a span, as a share of one core.
struct ProcessShare {
    double cores = -1;                 // its threads summed; -1 when they could not be read
    std::vector<ThreadShare> threads;  // busiest first
};

// Measures `pid` for `seconds`, from its threads' scheduler nanoseconds: the process's own count
// moves in 10 ms ticks, and a tick in ten seconds is already a fifth of a tenth of a percent. The
// span is timed from before the first reading to after the last, and no thread can have used more
// of it than all: a figure over that, or under nothing, is the scheduler's late booking (a thread
// on a processor at a reading), logged and held to what is possible.
inline ProcessShare measureShare(int pid, double seconds) {
    const auto start = std::chrono::steady_clock::now();
    const auto before = platform::threadCpuSeconds(pid);
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const auto after = platform::threadCpuSeconds(pid);
    const double span = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ProcessShare share;
    if (after.empty()) return share;
    share.cores = 0;
    for (const auto& [tid, thread] : after) {
        const auto earlier = before.find(tid);
        double used = thread.seconds - (earlier == before.end() ? 0 : earlier->second.seconds);
        if (used < 0 || used > span) {
            std::fprintf(stderr, "[ machine ] thread %d read %.3f s on a processor over %.3f s; counted as %s\n", tid,
                         used, span, used < 0 ? "none" : "all of it");
            used = std::clamp(used, 0.0, span);
        }
        share.threads.push_back({tid == pid ? "main" : thread.name + "/" + std::to_string(tid), used / span});
        share.cores += used / span;
    }
    std::sort(share.threads.begin(), share.threads.end(),
              [](const ThreadShare& a, const ThreadShare& b) { return a.cores > b.cores; });
    return share;
}

// The busiest threads as "main 0.12%, name/tid 0.03%, ...", for a label or a failure's message.
inline std::string busiestThreads(const ProcessShare& share, std::size_t count = 3) {
    std::string text;
    for (std::size_t i = 0; i < std::min(count, share.threads.size()); ++i) {
        std::ostringstream line;
        line.precision(2);
        line << std::fixed << share.threads[i].cores * 100;
        text += (i ? ", " : "") + share.threads[i].name + " " + line.str() + "%";
    }
    return text;
}

struct MinimisedRun {
    std::string error;                 // why nothing was measured; empty when measured
    ProcessShare share;                // while minimised
    std::vector<LifecycleMove> moves;  // to the background and back, from the game's log
    int status = -1;                   // the game's exit status
};

// The text of a file, empty when it cannot be read.
inline std::string fileText(const std::string& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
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
        result.share = measureShare(pid, seconds);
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
    result.moves = lifecycleMovesIn(logPath);
    if (!played && result.error.empty()) result.error = "the game never reached its first screen";
    return result;
}

// Why a run's figure does not count: it was not measured, the game drew while minimised, or it did
// not end cleanly; empty when it counts.
inline std::string minimisedRunFailure(const MinimisedRun& run) {
    if (!run.error.empty()) return run.error;
    if (run.moves.size() < 2) return "the game's log has no lifecycle lines";
    if (const long long drawn = framesDrawnAway(run.moves))
        return "the game drew " + std::to_string(drawn) + " frames while minimised";
    if (run.share.threads.empty()) return "the game's threads could not be read";
    if (run.status != 0) return "the game exited with status " + std::to_string(run.status);
    return "";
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
    state.counters["minimised_cores"] = run.share.cores;
    state.SetLabel(busiestThreads(run.share));
}

}  // namespace desktoptest
