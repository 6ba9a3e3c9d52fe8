// Start-up of the real release game from a fresh home to its first main-menu frame, timed from outside
// the process so loading the binary, the GL context and the bundle all count.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Loading takes 14 steps a frame apart, then the menu scene comes in; the e2e tests use the same count.
constexpr int kFramesToMenu = 17;

std::string makeFreshHome() {
    char pattern[] = "/tmp/vexmora-bench-XXXXXX";
    const char* dir = ::mkdtemp(pattern);
    return dir ? std::string(dir) : std::string();
}

void removeTree(const std::string& dir) {
    std::error_code ignored;
    if (!dir.empty()) std::filesystem::remove_all(dir, ignored);
}

// Runs the game to the main menu and back out; returns its exit status, or -1 when it could not start.
int runGame(const std::string& home) {
    const std::string binary = VEXMORA_BINARY;
    const std::string frames = std::to_string(kFramesToMenu);
    std::vector<const char*> argv = {binary.c_str(), "--headless", "--fixed-step", "--home", home.c_str(),
                                     "--frames", frames.c_str(), nullptr};
    const pid_t pid = ::fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        // The game's log would drown the benchmark's table.
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            ::dup2(null, 1);
            ::dup2(null, 2);
            ::close(null);
        }
        ::execv(binary.c_str(), const_cast<char* const*>(argv.data()));
        ::_exit(127);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_StartupToMainMenu(benchmark::State& state) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::setenv("ALSOFT_DRIVERS", "null", 0);
    for (auto _ : state) {
        // Each launch is a first launch: no save, no settings, no cache from the previous one.
        const std::string home = makeFreshHome();
        if (home.empty()) {
            state.SkipWithError("cannot make a temporary home");
            break;
        }
        const auto started = std::chrono::steady_clock::now();
        const int status = runGame(home);
        const auto ended = std::chrono::steady_clock::now();
        removeTree(home);
        if (status != 0) {
            state.SkipWithError(("the game exited with status " + std::to_string(status)).c_str());
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(ended - started).count());
    }
    state.counters["frames"] = kFramesToMenu;
}

// One launch per repetition, so the mean and stddev rows are over single launches.
BENCHMARK(BM_StartupToMainMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(6);

}  // namespace

BENCHMARK_MAIN();
