// Start-up and memory of the real release game from a fresh home, beside the floor every such
// program stands on: a bare SDL program with the same hidden offscreen OpenGL ES 1.1 window
// (BareGLES1Floor.cpp). Both are launched and timed from outside, so loading the binary, its
// libraries, the GL context and (for the game) the bundle and the start-up loader all count.
//
// The game runs paced as a player's run (a frame every 1/60 s) and gets the back key on every frame:
// only the title answers it (by ending the game), so the run ends right after the first title
// frame. Its way out saves; the home sits on /dev/shm where there is one, so the end costs no disk
// syncs.
#include <benchmark/benchmark.h>

#include "platform/ProcessMemory.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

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
    int status = -1;          // the exit status, -1 when it could not start or did not exit
    double seconds = 0;       // from launch to exit
    double cpuSeconds = 0;    // user + system time of the process
    long peakKb = 0;          // the most memory it ever held resident
    long steadyKb = 0;        // the most it held in the last kMemoryWindowSeconds before it ended
};

// Runs a program with its output discarded, sampling its resident size every few milliseconds.
Run launch(const std::vector<std::string>& args) {
    Run run;
    std::vector<const char*> argv;
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    argv.push_back(nullptr);
    const auto started = Clock::now();
    const pid_t pid = ::fork();
    if (pid < 0) return run;
    if (pid == 0) {
        // The program's log would drown the benchmark's table.
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            ::dup2(null, 1);
            ::dup2(null, 2);
            ::close(null);
        }
        ::execv(argv[0], const_cast<char* const*>(argv.data()));
        ::_exit(127);
    }
    std::vector<std::pair<double, long>> samples;
    int status = 0;
    struct rusage usage {};
    for (;;) {
        const pid_t done = ::wait4(pid, &status, WNOHANG, &usage);
        if (done == pid) break;
        if (done < 0) return run;
        if (const long kb = platform::residentKilobytes(pid))
            samples.emplace_back(std::chrono::duration<double>(Clock::now() - started).count(), kb);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    run.seconds = std::chrono::duration<double>(Clock::now() - started).count();
    run.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
                     usage.ru_stime.tv_usec / 1e6;
    run.peakKb = usage.ru_maxrss;
    for (const auto& sample : samples)
        if (sample.first >= run.seconds - kMemoryWindowSeconds) run.steadyKb = std::max(run.steadyKb, sample.second);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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

void BM_BareFloorFirstFrame(benchmark::State& state) {
    setHeadlessEnvironment();
    Run run;
    double cpu = 0;
    for (auto _ : state) {
        run = launch({BARE_GLES1_FLOOR});
        if (run.status != 0) {
            state.SkipWithError("the bare GL program failed");
            break;
        }
        state.SetIterationTime(run.seconds);
        cpu += run.cpuSeconds;
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1000, benchmark::Counter::kAvgIterations);
    state.counters["peak_rss_mb"] = run.peakKb / kMB;
}

// Launch to the end of the run that the first title frame's back key ends.
void BM_StartupToTitle(benchmark::State& state) {
    setHeadlessEnvironment();
    Run run;
    double cpu = 0;
    for (auto _ : state) {
        run = runGame(1);
        if (run.status != 0) {
            state.SkipWithError(("the game exited with status " + std::to_string(run.status)).c_str());
            break;
        }
        state.SetIterationTime(run.seconds);
        cpu += run.cpuSeconds;
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1000, benchmark::Counter::kAvgIterations);
    state.counters["peak_rss_mb"] = run.peakKb / kMB;
}

// The game's resident memory while it shows the title, and the floor's peak, from the same repetition.
void BM_MemoryAtTitle(benchmark::State& state) {
    setHeadlessEnvironment();
    Run floor, game;
    for (auto _ : state) {
        floor = launch({BARE_GLES1_FLOOR});
        game = runGame(kMemoryRunBackFrame);
        if (floor.status != 0 || game.status != 0 || game.steadyKb == 0) {
            state.SkipWithError("the floor or the game did not run to its mark");
            break;
        }
        state.SetIterationTime(game.seconds);
    }
    state.counters["floor_mb"] = floor.peakKb / kMB;
    state.counters["title_mb"] = game.steadyKb / kMB;
    state.counters["above_floor_mb"] = (game.steadyKb - floor.peakKb) / kMB;
    state.counters["game_peak_mb"] = game.peakKb / kMB;
}

// One launch per repetition, so the mean and stddev rows are over single launches.
BENCHMARK(BM_BareFloorFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(8);
BENCHMARK(BM_StartupToTitle)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(8);
BENCHMARK(BM_MemoryAtTitle)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

}  // namespace

BENCHMARK_MAIN();
