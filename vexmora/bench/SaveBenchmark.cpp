// One save of a finished game: every level of every mode completed with a best time, then the game
// manager encodes its document and hands it to the save writer's thread, which encrypts it and
// writes it atomically (with its syncs) to Documents.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "AchievementManager.h"
#include "CCAutoreleasePool.h"
#include "GameManager.h"
#include "LevelDefinition.h"
#include "PlatformBridge.h"
#include "PlistDictionary.h"
#include "platform/Log.h"
#include "platform/SaveCipher.h"

namespace {

std::string g_home;

bool prepareFinishedGame() {
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    platform::setLogToStderr(false);
    char pattern[] = "/tmp/vexmora-save-bench-XXXXXX";
    if (!::mkdtemp(pattern))
        return false;
    g_home = pattern;
    setenv("VEXMORA_HOME", g_home.c_str(), 1);
    setenv("VEXMORA_BUNDLE", VEXMORA_BUNDLE_DIR, 1);
    engine::CCPoolManager::sharedPoolManager()->push();
    GameManager* game = GameManager::sharedState();
    game->setup();
    for (int mode : {1, 2, 3, 4, 5, 7}) {
        const std::vector<int>& sizes = GameManager::areaSizesForMode(mode);
        for (std::size_t area = 1; area <= sizes.size(); ++area)
            for (int index = 1; index <= sizes[area - 1]; ++index) {
                const int level = static_cast<int>(area) * 1000 + index;
                const LevelDefinition* definition = LevelDefinition::definitionForLevel(level, mode);
                const float allowance = definition ? definition->getTime() : 60.0f;
                // Times vary, so the document holds the spread of star counts a real player's does.
                game->completedLevel(level, allowance * (0.2f + 0.1f * (index % 6)), mode);
            }
    }
    engine::CCPoolManager::sharedPoolManager()->getCurReleasePool()->clear();
    return game->getHighestLevel(1) > 5000 && AchievementManager::sharedState()->isAchievementEarned("vexmora.ach.area.05");
}

bool finishedGame() {
    static const bool ready = prepareFinishedGame();
    return ready;
}

void BM_SaveFinishedGame(benchmark::State& state) {
    if (!finishedGame()) {
        state.SkipWithError("the finished game could not be prepared");
        return;
    }
    const std::string path = g_home + "/Documents/" + GameManager::kSaveFileName;
    for (auto _ : state) {
        GameManager::sharedState()->save();
        finishSaveWrites();
    }
    std::error_code error;
    const auto bytes = std::filesystem::file_size(path, error);
    if (error) {
        state.SkipWithError("no save file was written");
        return;
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
}

// What a save costs the game's thread: encoding, then handing the text over (the writer's thread
// encrypts and writes meanwhile, and each newer save replaces one not yet written).
void BM_SaveHandOverFinishedGame(benchmark::State& state) {
    if (!finishedGame()) {
        state.SkipWithError("the finished game could not be prepared");
        return;
    }
    for (auto _ : state)
        GameManager::sharedState()->save();
    finishSaveWrites();
}

// The same document encoded to text: what a save costs before the disk, with and without its
// encryption (which the writer's thread does).
void BM_EncodeFinishedGame(benchmark::State& state, bool encrypt) {
    if (!finishedGame()) {
        state.SkipWithError("the finished game could not be prepared");
        return;
    }
    std::size_t length = 0;
    for (auto _ : state) {
        PlistDictionary document;
        GameManager::sharedState()->encodeDataTo(&document);
        std::string text = document.saveRootSubDictToString();
        if (encrypt) {
            std::string encrypted;
            platform::SaveCipher::encrypt(text, "benchmark-save-key", encrypted);
            text.swap(encrypted);
        }
        length = text.size();
        benchmark::DoNotOptimize(length);
    }
    state.counters[encrypt ? "cipher_bytes" : "text_bytes"] = static_cast<double>(length);
}

BENCHMARK(BM_SaveFinishedGame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SaveHandOverFinishedGame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_EncodeFinishedGame, AndEncrypt, true)
    ->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_EncodeFinishedGame, Only, false)
    ->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    if (!g_home.empty())
        std::filesystem::remove_all(g_home, ignored);
    // The game's singletons are left as they are; their teardown is not measured.
    std::fflush(nullptr);
    std::_Exit(0);
}
