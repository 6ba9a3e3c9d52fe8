// Start-up and memory of the real release game from a fresh home, beside the floor every such
// program stands on: a bare SDL program with the same hidden offscreen OpenGL ES 1.1 window
// (BareGLES1Floor.cpp). Both are launched and timed from outside, so loading the binary, its
// libraries, the GL context and (for the game) the bundle and the start-up loader all count.
//
// The game runs paced as a player's run (a frame every 1/60 s) and gets the back key on every frame:
// only the title answers it (by ending the game), so the run ends right after the first title
// frame. Its way out saves; the home sits on /dev/shm where there is one, so the end costs no disk
// syncs. Last, the title's frame rate and CPU in a real X11 window beside the bare program's window,
// and what the game costs minimised at its title on a desktop of the benchmark's own.
#include <benchmark/benchmark.h>

#include "platform/ChildProcess.h"
#include "platform/ProcessMemory.h"
#include "platform/VirtualDisplay.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

// Last: X11's macros would rename parts of what follows them.
#include "platform/tests/MinimisedRun.h"

namespace {

namespace fs = std::filesystem;

// More frames than any start-up takes; a run still on the boot screen by then has failed.
constexpr int kMaxFrames = 60000;
// The memory run stays on the title this long (paced frames) before the back key ends it.
constexpr int kMemoryRunBackFrame = 300;
constexpr double kMemoryWindowSeconds = 1.0;

std::string makeTempDir(const char* name) {
    const std::string base = fs::is_directory("/dev/shm") ? "/dev/shm/" : "/tmp/";
    std::string pattern = base + name + "-XXXXXX";
    return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

void removeTree(const std::string& dir) {
    std::error_code ignored;
    if (!dir.empty()) fs::remove_all(dir, ignored);
}

struct Run {
    platform::ChildRun child;
    long steadyKb = 0;  // the most it held in the last kMemoryWindowSeconds before it ended
    int status() const { return child.status; }
};

// Runs a program with its output discarded, sampling its resident size every few milliseconds.
Run launch(const std::vector<std::string>& args) {
    std::vector<std::pair<double, long>> samples;
    Run run;
    run.child = platform::runChild(args, "/dev/null", [&samples](int pid, double seconds) {
        if (const long kb = platform::residentKilobytes(pid)) samples.emplace_back(seconds, kb);
    });
    for (const auto& sample : samples)
        if (sample.first >= run.child.seconds - kMemoryWindowSeconds) run.steadyKb = std::max(run.steadyKb, sample.second);
    return run;
}

void setHeadlessEnvironment() {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::setenv("ALSOFT_DRIVERS", "null", 0);
}

// This build's game, or another build's named by GLIMWARD_BINARY to compare the two in one run.
std::string gameBinary() {
    const char* other = std::getenv("GLIMWARD_BINARY");
    return other && *other ? other : GLIMWARD_BINARY;
}

// Each launch is a first launch: no save, no settings, no cache from the previous one; its frames
// are paced, as a player's are (a fixed step would draw the boot screen as fast as it can, beside
// the loader).
Run runGame(int firstBackFrame) {
    const std::string home = makeTempDir("glimward-bench-home");
    if (home.empty()) return Run{};
    const std::string script = home + "/back.txt";
    {
        std::ofstream out(script);
        for (int frame = firstBackFrame; frame < kMaxFrames; ++frame) out << frame << " key back\n";
    }
    std::vector<std::string> args = {gameBinary(), "--headless", "--home", home + "/home", "--seed", "1",
                                     "--frames", std::to_string(kMaxFrames), "--input", script};
    Run run = launch(args);
    removeTree(home);
    return run;
}

constexpr double kMB = 1024.0;

// One launch per iteration of `start`, timed as manual time, with its CPU time and peak memory.
void measureLaunches(benchmark::State& state, const std::function<Run()>& start, const char* what) {
    setHeadlessEnvironment();
    Run run;
    double cpu = 0;
    for (auto _ : state) {
        run = start();
        if (run.status() != 0) {
            state.SkipWithError((std::string(what) + " exited with status " + std::to_string(run.status())).c_str());
            break;
        }
        state.SetIterationTime(run.child.seconds);
        cpu += run.child.cpuSeconds;
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1000, benchmark::Counter::kAvgIterations);
    state.counters["peak_rss_mb"] = run.child.peakKb / kMB;
}

void BM_BareFloorFirstFrame(benchmark::State& state) {
    measureLaunches(state, [] { return launch({BARE_GLES1_FLOOR}); }, "the bare GL program");
}

// Launch to the end of the run that the first title frame's back key ends.
void BM_StartupToTitle(benchmark::State& state) {
    measureLaunches(state, [] { return runGame(1); }, "the game");
}

// The game's resident memory while it shows the title, and the floor's peak, from the same repetition.
void BM_MemoryAtTitle(benchmark::State& state) {
    setHeadlessEnvironment();
    Run floor, game;
    for (auto _ : state) {
        floor = launch({BARE_GLES1_FLOOR});
        game = runGame(kMemoryRunBackFrame);
        if (floor.status() != 0 || game.status() != 0 || game.steadyKb == 0) {
            state.SkipWithError("the floor or the game did not run to its mark");
            break;
        }
        state.SetIterationTime(game.child.seconds);
    }
    state.counters["floor_mb"] = floor.child.peakKb / kMB;
    state.counters["title_mb"] = game.steadyKb / kMB;
    state.counters["above_floor_mb"] = (game.steadyKb - floor.child.peakKb) / kMB;
    state.counters["game_peak_mb"] = game.child.peakKb / kMB;
}

// In a real window (an Xvfb of the benchmark's own, 1280 x 800, where the game opens at its own 960 x
// 640): the frame rate and the process's CPU (cores busy) while the title runs, timed between two
// frames of it as a player's run draws them; beside it the bare program's window, cleared and
// swapped 60 times a second.
constexpr int kWindowedFirstFrame = 300;
constexpr int kWindowedLastFrame = 660;
constexpr double kWindowedFloorSeconds = 6.0;
constexpr double kWindowedTimeoutSeconds = 120.0;

bool fileExists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

// Runs `start` with the display given and no offscreen video driver, as a desktop run has them.
platform::ChildRun onDisplay(const std::string& display, const std::function<platform::ChildRun()>& start) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const std::string savedDriver = driver ? driver : "";
    ::setenv("DISPLAY", display.c_str(), 1);
    ::unsetenv("SDL_VIDEODRIVER");
    platform::ChildRun run = start();
    if (driver) ::setenv("SDL_VIDEODRIVER", savedDriver.c_str(), 1);
    return run;
}

void BM_WindowedTitle(benchmark::State& state) {
    setHeadlessEnvironment();
    platform::VirtualDisplay display;
    std::string error;
    if (!display.start(1280, 800, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    double fps = 0, cores = 0, floorCores = 0;
    for (auto _ : state) {
        const platform::ChildRun floor = onDisplay(display.name(), [] {
            return platform::runChild({BARE_GLES1_FLOOR, "--window", std::to_string(kWindowedFloorSeconds)});
        });
        const std::string home = makeTempDir("glimward-bench-window");
        const std::string shots[2] = {home + "/first.png", home + "/last.png"};
        double seconds[2] = {-1, -1}, cpu[2] = {-1, -1};
        const platform::ChildRun game = onDisplay(display.name(), [&] {
            const std::vector<std::string> args = {
                gameBinary(), "--home", home + "/home", "--seed", "1",
                "--frames", std::to_string(kWindowedLastFrame + 1),
                "--screenshot-at=" + std::to_string(kWindowedFirstFrame) + ":" + shots[0],
                "--screenshot-at=" + std::to_string(kWindowedLastFrame) + ":" + shots[1]};
            return platform::runChild(args, "/dev/null", [&](int pid, double now) {
                for (int i = 0; i < 2; ++i)
                    if (seconds[i] < 0 && fileExists(shots[i])) {
                        seconds[i] = now;
                        cpu[i] = platform::cpuSecondsSoFar(pid);
                    }
            }, kWindowedTimeoutSeconds);
        });
        removeTree(home);
        const double span = seconds[1] - seconds[0];
        if (floor.status != 0 || game.status != 0 || seconds[0] < 0 || span <= 0 || cpu[0] < 0 || cpu[1] < 0) {
            state.SkipWithError("the bare window or the game did not run to its marks");
            break;
        }
        state.SetIterationTime(span);
        fps = (kWindowedLastFrame - kWindowedFirstFrame) / span;
        cores = (cpu[1] - cpu[0]) / span;
        floorCores = floor.cpuSeconds / floor.seconds;
    }
    state.counters["fps"] = fps;
    state.counters["cores"] = cores;
    state.counters["floor_cores"] = floorCores;
}

// Minimised once the title is up (the windowed run's first measured frame): the whole process's
// processor time while it sits in the background, as a share of one core, and its busiest threads in
// the label. A frame drawn while minimised fails the run.
constexpr double kMinimisedSeconds = 10;

void BM_Minimised(benchmark::State& state) {
    setHeadlessEnvironment();
    auto runOnce = [] {
        const std::string home = makeTempDir("glimward-bench-minimised");
        const std::string title = home + "/title.png";
        const std::vector<std::string> args = {gameBinary(), "--home", home + "/home", "--seed", "1", "--frames",
                                               std::to_string(kMaxFrames),
                                               "--screenshot-at=" + std::to_string(kWindowedFirstFrame) + ":" + title};
        const desktoptest::MinimisedRun run = desktoptest::measureMinimised(
            args, home + "/run.log", "Morvane", [&title] { return fileExists(title); }, kMinimisedSeconds);
        removeTree(home);
        return run;
    };
    desktoptest::benchmarkMinimised(state, runOnce, kMinimisedSeconds);
}

// One launch per repetition, so the mean and stddev rows are over single launches.
BENCHMARK(BM_BareFloorFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(8);
BENCHMARK(BM_StartupToTitle)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(8);
BENCHMARK(BM_MemoryAtTitle)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_WindowedTitle)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_Minimised)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

}  // namespace

BENCHMARK_MAIN();
