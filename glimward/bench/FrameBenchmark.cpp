// One frame of the game in play: the busiest campaign level the bundle holds (the most objects in
// its containers), loaded by its loader thread, started as the loading screen starts it and played
// past its intro; each frame is the whole director frame (the level's update, the visit, the GL
// submission and the buffer swap). Beside it the same binary's frame of an empty scene, and the
// floor under that: a bare SDL window of the game's size with an ES 1.1 context, cleared, swapped
// and waited for each frame, timed before the game starts in the process.
#include <GLES/gl.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "BenchGame.h"
#include "director/CCDirector.h"
#include "GameManager.h"
#include "PlayLayer.h"
#include "PlayScene.h"
#include "platform/Plist.h"
#include "platform/PlistValue.h"

namespace fs = std::filesystem;
using namespace glimward;
using glimward::bench::BenchGame;

namespace {

// The intro's text and the camera's first moves are over by then.
constexpr int kFramesIntoLevel = 4 * 60;
constexpr int kFramesTimed = 600;

// The level file of the bundle with the most objects, and that count.
std::string busiestLevel(int* objects) {
    std::string busiest;
    *objects = -1;
    for (int number = 1; number <= 99; ++number) {
        char name[32];
        std::snprintf(name, sizeof name, "Level%03d.plist", number);
        platform::PlistValue level;
        if (!platform::Plist::readFile((fs::path(GLIMWARD_BUNDLE_DIR) / name).string(), level) || !level.isDict())
            continue;
        int count = 0;
        for (const char* key : {"blockContainer", "triggerContainer", "npcContainer", "fireflyContainer", "itemContainer",
                                "bgContainer", "textContainer"})
            count += static_cast<int>(level.get(key).size());
        if (count > *objects) {
            *objects = count;
            busiest = name;
        }
    }
    return busiest;
}

bool show(CCScene* scene, int frames) {
    CCDirector::sharedDirector()->replaceScene(scene);
    for (int i = 0; i < frames; ++i) BenchGame::get().frame();
    return CCDirector::sharedDirector()->runningScene() == scene;
}

void BM_BareFloorFrame(benchmark::State& state) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no SDL video");
        return;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The phone profile the game starts with, landscape: 480 x 320 points at two pixels each.
    SDL_Window* window = SDL_CreateWindow("floor", 0, 0, 960, 640, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        if (window) SDL_DestroyWindow(window);
        state.SkipWithError("no ES 1.1 window");
        return;
    }
    glClearColor(0.1f, 0.1f, 0.2f, 1.0f);
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        glFinish();
    }
    SDL_GL_MakeCurrent(nullptr, nullptr);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
}

void BM_EmptyFrame(benchmark::State& state) {
    BenchGame& game = BenchGame::get();
    if (!game.ready() || !show(CCScene::node(), 2)) {
        state.SkipWithError("the game did not reach an empty scene");
        return;
    }
    for (auto _ : state) game.frame();
}

void BM_BusiestLevelFrame(benchmark::State& state) {
    BenchGame& game = BenchGame::get();
    int objects = 0;
    const std::string level = busiestLevel(&objects);
    if (!game.ready() || level.empty()) {
        state.SkipWithError("no campaign level in the bundle");
        return;
    }
    GameManager::sharedState()->createNewSaveInSlot(1, "Bench");
    PlayScene* scene = PlayScene::sceneWithLevel(level);
    PlayLayer* layer = scene ? scene->playLayer() : nullptr;
    if (!layer) {
        state.SkipWithError("no play scene could be made");
        return;
    }
    while (layer->loadOutcome() == PlayLayer::LoadOutcome::kLoading)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (layer->loadOutcome() != PlayLayer::LoadOutcome::kLoaded) {
        state.SkipWithError(("loading failed: " + level).c_str());
        return;
    }
    scene->initLevel();
    AppDelegate::get()->setPaused(false);
    if (!show(scene, kFramesIntoLevel)) {
        state.SkipWithError("the level did not come into play");
        return;
    }
    for (auto _ : state) game.frame();
    state.counters["objects"] = objects;
    state.SetLabel(level);
}

// First: the game is not started yet, so only the floor's own work runs in the process.
BENCHMARK(BM_BareFloorFrame)->Apply([](benchmark::internal::Benchmark* b) {
    glimward::bench::repeated(b->Unit(benchmark::kMicrosecond)->UseRealTime(), kFramesTimed);
});
BENCHMARK(BM_EmptyFrame)->Apply([](benchmark::internal::Benchmark* b) {
    glimward::bench::repeated(b->Unit(benchmark::kMicrosecond)->UseRealTime(), kFramesTimed);
});
BENCHMARK(BM_BusiestLevelFrame)->Apply([](benchmark::internal::Benchmark* b) {
    glimward::bench::repeated(b->Unit(benchmark::kMicrosecond)->UseRealTime(), kFramesTimed);
});

}  // namespace

int main(int argc, char** argv) { return glimward::bench::runBenchmarks(argc, argv); }
