// One frame of the real game, driven in-process: the main menu and an 8x8 level beside an empty scene,
// each a full director frame (scheduler, actions, visit, draw, buffer swap) on a hidden offscreen view.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "AppDelegate.h"
#include "CCArray.h"
#include "CCDirector.h"
#include "CCEGLView.h"
#include "CCScene.h"
#include "EAGLView.h"
#include "GameManager.h"
#include "LevelDefinition.h"
#include "MenuLayer.h"
#include "PlayLayer.h"
#include "platform/Clock.h"
#include "platform/LaunchOptions.h"
#include "platform/Log.h"

using namespace engine;

namespace {

constexpr double kStep = 1.0 / 60.0;
// Countdown, tutorial signs and the memorising phase of a first play all fit in this.
constexpr int kFramesIntoLevel = 6 * 60;
// A level's frames are measured within its time allowance, so it never ends while timed.
constexpr int kLevelFramesTimed = 600;

// The game from launch to its main menu, kept for every benchmark of the process.
struct Game {
    AppDelegate app;
    platform::ManualClock clock;
    CCDirector* director = nullptr;
    std::string home;
    bool ready = false;

    // Never destroyed: the game's own shutdown is not what is measured, so the process just ends.
    static Game*& instance() {
        static Game* game = nullptr;
        return game;
    }
    static Game& get() {
        if (!instance())
            instance() = new Game();
        return *instance();
    }

    void frame() {
        clock.advance(kStep);
        director->mainLoop();
    }

    template <typename T>
    T* runningLayer() {
        CCScene* scene = director->getRunningScene();
        CCArray* children = scene ? scene->getChildren() : nullptr;
        for (unsigned int i = 0; children && i < children->count(); ++i)
            if (T* layer = dynamic_cast<T*>(children->objectAtIndex(i)))
                return layer;
        return nullptr;
    }

    bool show(CCScene* scene, int frames) {
        director->replaceScene(scene);
        for (int i = 0; i < frames; ++i)
            frame();
        return director->getRunningScene() == scene;
    }

private:
    Game() {
        setenv("ALSOFT_DRIVERS", "null", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("VEXMORA_BUNDLE", VEXMORA_BUNDLE_DIR, 0);
        platform::setLogToStderr(false);
        char pattern[] = "/tmp/vexmora-frame-bench-XXXXXX";
        if (!::mkdtemp(pattern))
            return;
        home = pattern;
        platform::LaunchOptions options;
        options.headless = true;
        options.fixedStep = true;
        options.homeDir = home;
        options.hasSeed = true;
        options.seed = 1234;
        app.setLaunchOptions(options);
        if (!EAGLView::viewWithOptions(app.windowOptions("Vexmora frame benchmark")))
            return;
        director = CCDirector::sharedDirector();
        director->setClock(&clock);
        if (!app.applicationDidFinishLaunching())
            return;
        for (int i = 0; i < 600 && !runningLayer<MenuLayer>(); ++i)
            frame();
        ready = runningLayer<MenuLayer>() != nullptr;
    }
};

void measureFrames(benchmark::State& state, Game& game) {
    for (auto _ : state)
        game.frame();
}

void BM_EmptyFrame(benchmark::State& state) {
    Game& game = Game::get();
    if (!game.ready || !game.show(CCScene::create(), 2)) {
        state.SkipWithError("the game did not reach an empty scene");
        return;
    }
    measureFrames(state, game);
}

void BM_MainMenuFrame(benchmark::State& state) {
    Game& game = Game::get();
    if (!game.ready || !game.show(MenuLayer::scene(), 30) || !game.runningLayer<MenuLayer>()) {
        state.SkipWithError("the game did not reach its main menu");
        return;
    }
    measureFrames(state, game);
}

// Area mode's first 8x8 level, entered fresh each repetition and timed once its cells are up.
void BM_Level8x8Frame(benchmark::State& state) {
    Game& game = Game::get();
    const int mode = 1;
    int level = 0;
    for (int area = 1; area <= 5 && !level; ++area)
        for (int index = 1; index <= 30 && !level; ++index)
            if (LevelDefinition* definition = LevelDefinition::definitionForLevel(area * 1000 + index, mode))
                if (definition->getGridSize() == 8)
                    level = area * 1000 + index;
    if (!game.ready || !level || !game.show(PlayLayer::scene(level, mode), kFramesIntoLevel) ||
        !game.runningLayer<PlayLayer>()) {
        state.SkipWithError("no 8x8 level could be started");
        return;
    }
    measureFrames(state, game);
    state.counters["level"] = level;
}

BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Level8x8Frame)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kLevelFramesTimed)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    if (Game* game = Game::instance())
        std::filesystem::remove_all(game->home, ignored);
    std::fflush(nullptr);
    std::_Exit(0);
}
