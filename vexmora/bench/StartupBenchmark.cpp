// Start-up and memory of the real release game from a fresh home, beside the floor every such
// program stands on: a bare SDL program with the same offscreen OpenGL ES 2.0 window
// (BareGLFloor.cpp). Both are launched and timed from outside, so loading the binary, its
// libraries, the GL context and (for the game) the bundle all count. Last, what the game costs
// minimised at its main menu, in a real window on a desktop of the benchmark's own.
#include <benchmark/benchmark.h>

#include "platform/ChildProcess.h"
#include "platform/ProcessMemory.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// Last: X11's macros would rename parts of what follows them.
#include "platform/tests/MinimisedRun.h"

namespace {

// Loading takes 14 steps a frame apart, then the menu scene comes in; the e2e tests use the same count.
constexpr int kFramesToMenu = 17;
// Well into the main menu, where the game's memory is read.
constexpr int kMenuFrame = 60;

std::string makeFreshHome() {
    char pattern[] = "/tmp/vexmora-bench-XXXXXX";
    const char* dir = ::mkdtemp(pattern);
    return dir ? std::string(dir) : std::string();
}

void removeTree(const std::string& dir) {
    std::error_code ignored;
    if (!dir.empty()) std::filesystem::remove_all(dir, ignored);
}

struct Run {
    int status = -1;       // the exit status, -1 when it could not start or did not exit
    double seconds = 0;    // from launch to exit
    long peakKb = 0;       // the most memory it ever held resident
    long atMarkerKb = 0;   // resident when the marker file appeared (0 without a marker)
    long menuPeakKb = 0;   // the most it held in the menu's first kMenuFramesSeconds (0 without a log)
};

bool exists(const std::string& path) {
    struct stat info;
    return !path.empty() && ::stat(path.c_str(), &info) == 0;
}

// The line the game logs as its loading ends, right before the menu scene comes in, and how long
// after it the menu's first frames are (the held network requests go later).
const char kLoadingFinishedLine[] = "Loading finished";
constexpr double kMenuFramesSeconds = 0.5;

bool logHasLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
        if (line.find(kLoadingFinishedLine) != std::string::npos) return true;
    return false;
}

// Runs a program with its output discarded, or kept in `log` when given: then the most memory it
// holds in the menu's first frames is read too. When `marker` is given, the program's resident
// size is read as soon as that file appears.
Run launch(const std::vector<std::string>& args, const std::string& marker = std::string(),
           const std::string& log = std::string()) {
    Run run;
    double loadedAt = -1;
    const platform::ChildRun child = platform::runChild(args, log.empty() ? "/dev/null" : log, [&](int pid, double seconds) {
        if (!marker.empty() && !run.atMarkerKb && exists(marker))
            run.atMarkerKb = platform::residentKilobytes(pid);
        if (!log.empty() && loadedAt < 0 && logHasLine(log)) loadedAt = seconds;
        if (loadedAt >= 0 && seconds - loadedAt <= kMenuFramesSeconds)
            run.menuPeakKb = std::max(run.menuPeakKb, platform::residentKilobytes(pid));
    });
    run.status = child.status;
    run.seconds = child.seconds;
    run.peakKb = child.peakKb;
    return run;
}

void setHeadlessEnvironment() {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::setenv("ALSOFT_DRIVERS", "null", 0);
}

Run runFloor() { return launch({BARE_GL_FLOOR}); }

// This build's game, or another build's named by VEXMORA_BINARY to compare the two in one run.
std::string gameBinary() {
    const char* other = std::getenv("VEXMORA_BINARY");
    return other && *other ? other : VEXMORA_BINARY;
}

// Each launch is a first launch: no save, no settings, no cache from the previous one.
Run runGame(int frames, int markerFrame = -1) {
    const std::string home = makeFreshHome();
    if (home.empty())
        return Run{};
    std::vector<std::string> args = {gameBinary(), "--headless", "--fixed-step", "--home", home,
                                     "--frames", std::to_string(frames)};
    std::string marker, log;
    if (markerFrame >= 0) {
        marker = home + "/menu.png";
        args.push_back("--screenshot-at=" + std::to_string(markerFrame) + ":" + marker);
        log = home + "/run.log";
    }
    const Run run = launch(args, marker, log);
    removeTree(home);
    return run;
}

constexpr double kMB = 1024.0;

void BM_BareFloorFirstFrame(benchmark::State& state) {
    setHeadlessEnvironment();
    Run run;
    for (auto _ : state) {
        run = runFloor();
        if (run.status != 0) {
            state.SkipWithError("the bare GL program failed");
            break;
        }
        state.SetIterationTime(run.seconds);
    }
    state.counters["peak_rss_mb"] = run.peakKb / kMB;
}

void BM_StartupToMainMenu(benchmark::State& state) {
    setHeadlessEnvironment();
    Run run;
    for (auto _ : state) {
        run = runGame(kFramesToMenu);
        if (run.status != 0) {
            state.SkipWithError(("the game exited with status " + std::to_string(run.status)).c_str());
            break;
        }
        state.SetIterationTime(run.seconds);
    }
    state.counters["frames"] = kFramesToMenu;
    state.counters["peak_rss_mb"] = run.peakKb / kMB;
}

// The game's resident memory at the main menu, the most it held in the menu's first frames (the
// screenshot that marks the menu comes later), and the floor's at its first frame, from one run.
void BM_MemoryAtMainMenu(benchmark::State& state) {
    setHeadlessEnvironment();
    Run floor, game;
    for (auto _ : state) {
        floor = runFloor();
        game = runGame(kMenuFrame + 30, kMenuFrame);
        if (floor.status != 0 || game.status != 0 || game.atMarkerKb == 0 || game.menuPeakKb == 0) {
            state.SkipWithError("the floor or the game did not run to its mark");
            break;
        }
        state.SetIterationTime(game.seconds);
    }
    state.counters["floor_mb"] = floor.peakKb / kMB;
    state.counters["menu_mb"] = game.atMarkerKb / kMB;
    state.counters["above_floor_mb"] = (game.atMarkerKb - floor.peakKb) / kMB;
    state.counters["game_peak_mb"] = game.peakKb / kMB;
    state.counters["menu_frames_peak_mb"] = game.menuPeakKb / kMB;
    state.counters["menu_frames_peak_above_floor_mb"] = (game.menuPeakKb - floor.peakKb) / kMB;
}

// Minimised once its main menu is up: the whole process's processor time while it sits in the
// background, as a share of one core, and its busiest threads in the label. A frame drawn while
// minimised fails the run.
constexpr double kMinimisedSeconds = 10;

void BM_Minimised(benchmark::State& state) {
    auto runOnce = [] {
        const std::string home = makeFreshHome();
        const std::string log = home + "/run.log";
        const desktoptest::MinimisedRun run = desktoptest::measureMinimised(
            {gameBinary(), "--home", home, "--seed", "1"}, log, "Vexmora", [&log] { return logHasLine(log); },
            kMinimisedSeconds);
        removeTree(home);
        return run;
    };
    desktoptest::benchmarkMinimised(state, runOnce, kMinimisedSeconds);
}

// One launch per repetition, so the mean and stddev rows are over single launches.
BENCHMARK(BM_BareFloorFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(6);
BENCHMARK(BM_StartupToMainMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(6);
BENCHMARK(BM_MemoryAtMainMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_Minimised)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

}  // namespace

BENCHMARK_MAIN();
