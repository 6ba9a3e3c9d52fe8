#pragma once
// The real game driven in-process for the benchmarks: launched as the player's run launches it
// (window, director, boot scene, start-up loader) on a hidden offscreen view with a fresh home, and
// stepped frame by frame with a fixed clock until its title menu runs. Never destroyed: its
// teardown is not what is measured, so each benchmark's main ends the process with _Exit.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "AppDelegate.h"
#include "director/CCDirector.h"
#include "platform/CCDirectorIOS.h"
#include "support/CCFileUtils.h"
#include "nodes/CCScene.h"
#include "MenuScene.h"
#include "platform/Clock.h"
#include "platform/DataFolders.h"
#include "platform/LaunchOptions.h"
#include "platform/Log.h"

namespace glimward::bench {

class BenchGame {
public:
    static BenchGame& get() {
        static BenchGame* game = new BenchGame();
        return *game;
    }

    bool ready() const { return ready_; }
    const std::string& home() const { return home_; }
    std::string documents() const { return home_ + "/Documents"; }
    platform::FixedStepClock& clock() { return clock_; }

    // One whole frame: the application's timers, then the director (scheduler, visit, GL, swap).
    void frame() {
        clock_.tick();
        AppDelegate::get()->runTimers(clock_.now());
        director()->mainLoop();
    }

    static CCDirectorIOS* director() { return static_cast<CCDirectorIOS*>(CCDirector::sharedDirector()); }

    CCScene* runningScene() const { return CCDirector::sharedDirector()->runningScene(); }

    template <typename T>
    T* runningLayer() const {
        CCScene* scene = runningScene();
        if (!scene) return nullptr;
        if (T* self = dynamic_cast<T*>(static_cast<CCNode*>(scene))) return self;
        CCArray* children = scene->children();
        for (unsigned i = 0; children && i < children->count(); ++i)
            if (T* layer = dynamic_cast<T*>(children->objectAtIndex(i))) return layer;
        return nullptr;
    }

    // Removes the home; called by each benchmark's main before it exits.
    void removeHome() {
        std::error_code ignored;
        if (!home_.empty()) std::filesystem::remove_all(home_, ignored);
    }

private:
    BenchGame() : clock_(1.0 / 60.0) {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        ::setenv("ALSOFT_DRIVERS", "null", 0);
        ::setenv("GLIMWARD_BUNDLE", GLIMWARD_BUNDLE_DIR, 0);
        platform::setLogToStderr(false);
        char pattern[] = "/tmp/glimward-bench-XXXXXX";
        if (!::mkdtemp(pattern)) return;
        home_ = pattern;
        platform::LaunchOptions options;
        options.headless = true;
        options.fixedStep = true;
        options.homeDir = home_;
        options.hasSeed = true;
        options.seed = 1234;
        options.applyToEnvironment();
        const platform::DataFolders folders = platform::DataFolders::resolve("glimward", home_);
        CCFileUtils::setBundlePath(folders.bundle());
        CCFileUtils::setDocumentsPath(folders.documents());
        CCFileUtils::setIsIpad(options.device.isPad);
        if (!AppDelegate::get()->applicationDidFinishLaunching(options)) return;
        CCDirector::sharedDirector()->setClock(&clock_);
        if (!director()->isAnimating()) director()->startAnimation();
        // The start-up loader runs on its own thread; the title follows the frame it finishes.
        for (int i = 0; i < 60 * 60 && !runningLayer<MenuScene>(); ++i) frame();
        for (int i = 0; i < 30; ++i) frame();
        ready_ = runningLayer<MenuScene>() != nullptr;
    }

    platform::FixedStepClock clock_;
    std::string home_;
    bool ready_ = false;
};

// Runs the registered benchmarks, removes the game's home and ends the process without its teardown.
inline int runBenchmarks(int argc, char** argv, void (*beforeRun)() = nullptr, void (*afterRun)() = nullptr) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (beforeRun) beforeRun();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    BenchGame::get().removeHome();
    if (afterRun) afterRun();
    std::fflush(nullptr);
    std::_Exit(0);
}

// A benchmark timed over a fixed count of frames (or loads), its repetitions summed up as mean and
// spread, in process CPU time: the GL driver and the loaders work on threads of their own.
inline benchmark::internal::Benchmark* repeated(benchmark::internal::Benchmark* b, int iterations) {
    return b->MeasureProcessCPUTime()->Iterations(iterations)->Repetitions(5)->ReportAggregatesOnly(true);
}

}  // namespace glimward::bench
