// A full save of everything the game keeps: the general file and the slot in play (GameManager),
// then the save-slot list, the statistics and the store, each encoded as a keyed archive,
// encrypted with the store key and written atomically (temporary file, sync, rename) into
// Documents. The state is a well-played game: three slots, a slot deep into the campaign with its
// events, level objects and checkpoints, a statistics file and unlocked store features.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "BenchGame.h"
#include "FileSaveManager.h"
#include "GameManager.h"
#include "GameStatsManager.h"
#include "GameStoreManager.h"

namespace fs = std::filesystem;
using namespace glimward;
using glimward::bench::BenchGame;

namespace {

bool prepareWellPlayedGame() {
    if (!BenchGame::get().ready()) return false;
    GameManager* game = GameManager::sharedState();
    for (int slot = 3; slot >= 1; --slot) game->createNewSaveInSlot(slot, "Slot" + std::to_string(slot));
    game->setHighestLevelCompleted(4);
    game->addGoldToPlayer(4321);
    for (int i = 0; i < 200; ++i) game->registerEvent("event_" + std::to_string(i));
    for (int i = 0; i < 300; ++i) game->registerLevelObject(1000 + i);
    for (int i = 1; i <= 5; ++i) game->passedCheckpoint(i);
    GameStatsManager* stats = GameStatsManager::sharedState();
    for (int level = 1; level <= 5; ++level)
        for (const char* stat : {"deaths", "gold", "time", "kills", "fireflies", "jumps"})
            stats->setStat(std::string(stat) + GameStatsManager::getLevelNum(level), 17 * level);
    GameStoreManager* store = GameStoreManager::sharedState();
    for (const char* feature : {"kItemFireStance", "kItemMelee", "kItemMelee3"}) store->unlockFeature(feature);
    return game->currentSaveGame() == 1;
}

bool wellPlayedGame() {
    static const bool ready = prepareWellPlayedGame();
    return ready;
}

double documentsBytes() {
    double total = 0;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(BenchGame::get().documents(), error))
        if (entry.is_regular_file(error)) total += static_cast<double>(entry.file_size(error));
    return total;
}

void BM_SaveAllStores(benchmark::State& state) {
    if (!wellPlayedGame()) {
        state.SkipWithError("the game could not be prepared");
        return;
    }
    for (auto _ : state) {
        GameManager::sharedState()->saveCurrentState();
        FileSaveManager::sharedState()->save();
        GameStatsManager::sharedState()->save();
        GameStoreManager::sharedState()->save();
    }
    state.counters["documents_bytes"] = documentsBytes();
}

// The slot in play alone: what a checkpoint or a level's end writes.
void BM_SaveCurrentSlot(benchmark::State& state) {
    if (!wellPlayedGame()) {
        state.SkipWithError("the game could not be prepared");
        return;
    }
    for (auto _ : state) GameManager::sharedState()->saveCurrentGame();
}

BENCHMARK(BM_SaveAllStores)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SaveCurrentSlot)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) { return glimward::bench::runBenchmarks(argc, argv); }
