// Loading a level as the loading screen does: the play scene is made on the main thread and its
// loader thread (shared GL context, own pool) builds the level; timed from the scene's making to the
// loader's published outcome. Every campaign level the bundle holds, and a generated level of 500
// objects, each from a bundle that is the real one plus that generated file.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "BenchGame.h"
#include "GameManager.h"
#include "PlayLayer.h"
#include "PlayScene.h"
#include "platform/Plist.h"
#include "platform/PlistValue.h"

namespace fs = std::filesystem;
using namespace glimward;
using glimward::bench::BenchGame;
using platform::PlistValue;

namespace {

const char kGeneratedLevel[] = "BenchGenerated500.plist";
constexpr int kGeneratedObjects = 500;
std::string g_bundle;

PlistValue point(float x, float y) {
    return PlistValue::string("{" + std::to_string(x) + ", " + std::to_string(y) + "}");
}

PlistValue blockOf(const char* kind, const char* texture, float x, float y) {
    PlistValue block = PlistValue::dict();
    block.set("type", PlistValue::string(kind));
    block.set("texture", PlistValue::string(texture));
    block.set("spriteSheet", PlistValue::string("CommonSheet_01"));
    block.set("sheetType", PlistValue::string("F1"));
    block.set("position", point(x, y));
    block.set("scale", point(1, 1));
    block.set("flipped", point(0, 0));
    block.set("zValue", PlistValue::integer(1));
    return block;
}

// A long level of ground, platforms, springs and hazards with fireflies above them.
PlistValue generatedLevel() {
    PlistValue level = PlistValue::dict();
    level.set("levelSize", point(16000, 1200));
    level.set("playerSpawn", point(100, 80));
    PlistValue sheet = PlistValue::dict();
    sheet.set("texture", PlistValue::string("CommonSheet_01"));
    sheet.set("type", PlistValue::string("F1"));
    PlistValue sheets = PlistValue::dict();
    sheets.set("sheet01", std::move(sheet));
    level.set("sheetContainer", std::move(sheets));
    PlistValue blocks = PlistValue::dict();
    PlistValue fireflies = PlistValue::dict();
    struct Kind {
        const char* kind;
        const char* texture;
        int count;
        float y;
    };
    const Kind kinds[] = {{"solid", "common_block.png", 250, 16},
                          {"bouncy", "bouncy_pad.png", 50, 40},
                          {"shaky", "shaky_platform.png", 50, 180},
                          {"damaging", "trap_on.png", 50, 40}};
    int made = 0;
    for (const Kind& kind : kinds)
        for (int i = 0; i < kind.count; ++i, ++made) {
            char name[16];
            std::snprintf(name, sizeof name, "b%03d", made);
            blocks.set(name, blockOf(kind.kind, kind.texture, 32.0f + 63.0f * i * (250.0f / kind.count), kind.y));
        }
    for (int i = 0; made < kGeneratedObjects; ++i, ++made) {
        char name[16];
        std::snprintf(name, sizeof name, "f%03d", i);
        PlistValue firefly = PlistValue::dict();
        firefly.set("position", point(100.0f + 158.0f * i, 260.0f + 40.0f * (i % 5)));
        fireflies.set(name, std::move(firefly));
    }
    level.set("blockContainer", std::move(blocks));
    level.set("fireflyContainer", std::move(fireflies));
    return level;
}

// The real bundle's files linked into a folder of their own, beside the generated level.
bool prepareBundle() {
    char pattern[] = "/tmp/glimward-bench-bundle-XXXXXX";
    if (!::mkdtemp(pattern)) return false;
    g_bundle = pattern;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(GLIMWARD_BUNDLE_DIR, error)) {
        fs::create_symlink(entry.path(), fs::path(g_bundle) / entry.path().filename(), error);
        if (error) return false;
    }
    if (error) return false;
    if (!platform::Plist::writeFile(g_bundle + "/" + kGeneratedLevel, generatedLevel(), 0644)) return false;
    ::setenv("GLIMWARD_BUNDLE", g_bundle.c_str(), 1);
    return true;
}

// A slot in play, as when a player picks a level on the map.
bool gameWithSlot() {
    static const bool ready = [] {
        if (!BenchGame::get().ready()) return false;
        GameManager::sharedState()->createNewSaveInSlot(1, "Bench");
        return GameManager::sharedState()->currentSaveGame() == 1;
    }();
    return ready;
}

void BM_LoadLevel(benchmark::State& state, std::string level) {
    if (!gameWithSlot()) {
        state.SkipWithError("the game did not reach its title");
        return;
    }
    BenchGame& game = BenchGame::get();
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        PlayScene* scene = PlayScene::sceneWithLevel(level);
        PlayLayer* layer = scene ? scene->playLayer() : nullptr;
        if (!layer) {
            state.SkipWithError("no play scene could be made");
            break;
        }
        scene->retain();
        while (layer->loadOutcome() == PlayLayer::LoadOutcome::kLoading)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        state.SetIterationTime(seconds);
        const bool loaded = layer->loadOutcome() == PlayLayer::LoadOutcome::kLoaded;
        state.PauseTiming();
        layer->waitForLoader();
        scene->release();
        // The level is taken down and the pool drained by an ordinary frame.
        game.frame();
        state.ResumeTiming();
        if (!loaded) {
            state.SkipWithError(("loading failed: " + level).c_str());
            break;
        }
    }
}

void registerLoad(const std::string& name, const std::string& level) {
    glimward::bench::repeated(benchmark::RegisterBenchmark(("BM_LoadLevel/" + name).c_str(), BM_LoadLevel, level)
                                  ->UseManualTime()
                                  ->Unit(benchmark::kMillisecond),
                              4);
}

void registerLevels() {
    for (int number = 1; number <= 99; ++number) {
        char name[32];
        std::snprintf(name, sizeof name, "Level%03d.plist", number);
        if (fs::exists(fs::path(GLIMWARD_BUNDLE_DIR) / name)) registerLoad(name, name);
    }
    registerLoad("Generated500Objects", kGeneratedLevel);
}

}  // namespace

int main(int argc, char** argv) {
    if (!prepareBundle()) {
        std::fprintf(stderr, "level benchmark: the bundle with the generated level could not be made\n");
        return 1;
    }
    // Only the links go: the files they name stay.
    return glimward::bench::runBenchmarks(argc, argv, registerLevels, [] {
        std::error_code ignored;
        fs::remove_all(g_bundle, ignored);
    });
}
