// A level's first entry from the map, as the player waits for it: each sample is a fresh process
// (this program run again with --cold-entry) that reaches the title, opens the map, picks the level
// (loading screen, loader thread), taps "Touch to continue" as soon as it shows and runs paced frames
// (1/60 s) until the level's first played frame. The figure is the game's own logged load time:
// load start to first played frame, less the wait for the tap. Every campaign level the bundle
// holds, a generated level of 500 objects drawn from the campaign's own sheets and blocks, and
// hostile ones: the first level with 5,000 crates each locked to the next, spread along the level,
// crowded into two sections, stacked in one place, small and in stacks of five above each other, or
// spread with 141 in one place (as many overlaps as a level may hold). A level the game refuses
// reports the time to the refusal and "refused".
// BM_MemoryInPlay plays each level 3,000 frames further and reads the resident memory beside the
// bare ES 1.1 program's peak (BareGLES1Floor.cpp), and the main thread's CPU per played frame.
// GLIMWARD_LEVEL_BENCH_OTHER names another build of this program to time in the same iterations,
// alternating with this one, for a before/after in one run.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "AppDelegate.h"
#include "BenchGame.h"
#include "platform/CCTouchDispatcher.h"
#include "GameManager.h"
#include "LevelScene.h"
#include "LoadingScene.h"
#include "PlayLayer.h"
#include "PlayScene.h"
#include "platform/ChildProcess.h"
#include "platform/Plist.h"
#include "platform/ProcessMemory.h"
#include "platform/PlistValue.h"

namespace fs = std::filesystem;
using namespace glimward;
using glimward::bench::BenchGame;
using platform::PlistValue;

namespace {

const char kGeneratedLevel[] = "BenchGenerated500.plist";
constexpr int kGeneratedObjects = 500;
constexpr int kCrowdedObjects = 5000;
// Whole crates in one place, each overlapping all the others: as many overlaps as a level may hold.
constexpr int kCratesAtTheLimit = 141;
// Four arrangements of the same 5,000 locked crates.
enum class Crowd { kSpread, kTwoSections, kStacked, kSmallStacks, kAtTheLimit };
struct CrowdedLevel {
    const char* benchmark;
    const char* file;
    Crowd crowd;
};
const CrowdedLevel kCrowdedLevels[] = {
    {"Generated5000SpreadCrates", "BenchSpreadCrates5000.plist", Crowd::kSpread},
    {"Generated5000LockedCrates", "BenchLockedCrates5000.plist", Crowd::kTwoSections},
    {"Generated5000StackedCrates", "BenchStackedCrates5000.plist", Crowd::kStacked},
    {"Generated5000SmallCrates", "BenchSmallCrates5000.plist", Crowd::kSmallStacks},
    {"Generated5000CratesAtTheLimit", "BenchLimitCrates5000.plist", Crowd::kAtTheLimit},
};
constexpr double kTargetMs = 150;
constexpr double kCrowdedTargetMs = 1000;
constexpr double kFrameCpuTargetMs = 16;
constexpr int kMaxFrames = 60 * 60;
// Memory in play is read after this many frames of the level, and after the first kEarlyPlayFrames.
constexpr int kPlayFrames = 3000;
constexpr int kEarlyPlayFrames = 1000;
std::string g_bundle;

PlistValue point(float x, float y) {
    return PlistValue::string("{" + std::to_string(x) + ", " + std::to_string(y) + "}");
}

// A long level holding every sheet the campaign names and 500 of its plain blocks (ground, walls,
// shaky, damaging and unlit pieces), copied along the level in rows.
PlistValue generatedLevel() {
    PlistValue level = PlistValue::dict();
    level.set("levelSize", point(16000, 1200));
    level.set("playerSpawn", point(100, 120));
    PlistValue sheets = PlistValue::dict();
    std::set<std::string> sheetKeys;
    std::vector<PlistValue> blocks;
    for (int number = 1; number <= 99; ++number) {
        char name[32];
        std::snprintf(name, sizeof name, "Level%03d.plist", number);
        const fs::path file = fs::path(GLIMWARD_BUNDLE_DIR) / name;
        PlistValue campaign;
        if (!fs::exists(file) || !platform::Plist::readFile(file.string(), campaign)) continue;
        const PlistValue& levelSheets = campaign.get("sheetContainer");
        for (size_t i = 0; i < levelSheets.size(); ++i) {
            const PlistValue& sheet = levelSheets.at(i);
            const std::string key = sheet.getString("texture") + "/" + sheet.getString("type");
            if (sheetKeys.insert(key).second) sheets.set("s" + std::to_string(sheetKeys.size()), sheet);
        }
        const PlistValue& levelBlocks = campaign.get("blockContainer");
        for (size_t i = 0; i < levelBlocks.size(); ++i) {
            const std::string kind = levelBlocks.at(i).getString("type");
            if (kind == "solid" || kind == "shaky" || kind == "damaging" || kind == "disabled")
                blocks.push_back(levelBlocks.at(i));
        }
    }
    level.set("sheetContainer", std::move(sheets));
    PlistValue placed = PlistValue::dict();
    for (int made = 0; made < kGeneratedObjects && !blocks.empty(); ++made) {
        PlistValue block = blocks[made % blocks.size()];
        block.set("position", point(200.0f + 31.0f * made, 60.0f + 90.0f * (made % 9)));
        block.set("p_uID", PlistValue::string(std::to_string(50000 + made)));
        char name[16];
        std::snprintf(name, sizeof name, "b%03d", made);
        placed.set(name, std::move(block));
    }
    level.set("blockContainer", std::move(placed));
    return level;
}

// The first campaign level with 5,000 crates, crate i locked to crate i + 1. Two sections: at
// x = 300 + (i mod 50), y = 200, with no "scale" (as the hostile level was written), so each box is a
// point. Stacked: the same places with a box of one unit, so each crate overlaps the 99 others at its
// x. Spread: whole crates 40 units apart along a level 200,000 units long. Small stacks: crates of
// 8 units, five in each place (each overlaps only its four mates at load), the places 9 units apart
// in 50 columns and 20 rows, so that each falls onto the one below it and the rows pile up. At the
// limit: spread, but the first 141 whole crates in one place.
PlistValue crowdedLevel(Crowd crowd) {
    PlistValue level;
    if (!platform::Plist::readFile((fs::path(GLIMWARD_BUNDLE_DIR) / "Level001.plist").string(), level) ||
        !level.isDict())
        return PlistValue();
    if (!level.find("sheetContainer")) level.set("sheetContainer", PlistValue::dict());
    if (!level.find("blockContainer")) level.set("blockContainer", PlistValue::dict());
    if (crowd == Crowd::kSpread || crowd == Crowd::kAtTheLimit) level.set("levelSize", point(201000, 700));
    PlistValue& sheets = *level.find("sheetContainer");
    PlistValue& blocks = *level.find("blockContainer");
    PlistValue common = PlistValue::dict();
    common.set("texture", PlistValue::string("CommonSheet_01"));
    common.set("type", PlistValue::string("B1"));
    sheets.set("benchCrates", std::move(common));
    for (int i = 0; i < kCrowdedObjects; ++i) {
        PlistValue crate = PlistValue::dict();
        crate.set("type", PlistValue::string("movable"));
        crate.set("texture", PlistValue::string("crate.png"));
        crate.set("spriteSheet", PlistValue::string("CommonSheet_01"));
        crate.set("sheetType", PlistValue::string("B1"));
        if (crowd == Crowd::kAtTheLimit && i < kCratesAtTheLimit) {
            crate.set("position", point(300, 200));
            crate.set("scale", point(1, 1));
        } else if (crowd == Crowd::kSpread || crowd == Crowd::kAtTheLimit) {
            crate.set("position", point(300.0f + 40.0f * float(i), 200));
            crate.set("scale", point(1, 1));
        } else if (crowd == Crowd::kSmallStacks) {
            const int place = i / 5;
            crate.set("position", point(300.0f + 9.0f * float(place % 50), 200.0f + 9.0f * float(place / 50)));
            crate.set("scale", point(0.25f, 0.25f));
        } else {
            crate.set("position", point(300.0f + float(i % 50), 200));
            if (crowd == Crowd::kStacked) crate.set("scale", point(1.0f / 32, 1.0f / 32));
        }
        crate.set("ID", PlistValue::string(std::to_string(i + 1)));
        crate.set("lockedTo", PlistValue::string(std::to_string(i + 2)));
        blocks.set("benchCrate" + std::to_string(i), std::move(crate));
    }
    return level;
}

// The real bundle's files linked into a folder of their own, beside the generated levels.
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
    for (const CrowdedLevel& crowded : kCrowdedLevels) {
        const PlistValue level = crowdedLevel(crowded.crowd);
        if (!level.isDict() || !platform::Plist::writeFile(g_bundle + "/" + crowded.file, level, 0644)) return false;
    }
    ::setenv("GLIMWARD_BUNDLE", g_bundle.c_str(), 1);
    return true;
}

double cpuMilliseconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// CPU of the main thread and of the GL driver's rasteriser threads: what draws the frames, not
// what loads. The process's CPU less this is the loader's and its workers' (threads that have ended
// by then still count in the process's figure). The rasterisers are read from the scheduler's
// figures, which lag a running thread's use by up to a tick as the process's figure does, so over a
// span as short as a level's entry the lag comes off with them; the main thread reads exactly in both.
double drawingCpuMilliseconds() {
    timespec own{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &own);
    double total = own.tv_sec * 1e3 + own.tv_nsec / 1e6;
    for (const auto& [tid, thread] : platform::threadCpuSeconds(::getpid()))
        if (thread.name.rfind("llvmpipe", 0) == 0) total += thread.seconds * 1e3;
    return total;
}

// One frame, then sleeps to the next 1/60 s: the loading screen must not draw beside the loader
// faster than a player's screen does.
void pacedFrame(BenchGame& game, std::chrono::steady_clock::time_point* next) {
    game.frame();
    *next += std::chrono::microseconds(16667);
    std::this_thread::sleep_until(*next);
}

void tapScreenCentre() {
    static UITouch finger;
    finger.moveTo(CGPoint{240, 160});
    const NSSet set{&finger};
    CCTouchDispatcher::sharedDispatcher()->touchesBegan(set, nullptr);
    CCTouchDispatcher::sharedDispatcher()->touchesEnded(set, nullptr);
}

// The main thread's own CPU.
double mainThreadCpuMilliseconds() {
    timespec own{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &own);
    return own.tv_sec * 1e3 + own.tv_nsec / 1e6;
}

// The child: title, map, the level's first entry. Prints "cold-entry <load ms> <process cpu ms>
// <loading cpu ms>", the CPU from the pick on the map to the first played frame. With `playFrames`,
// plays that many more frames and prints "in-play <kb at the first played frame> <kb after 1,000
// frames> <kb at the end> <main thread cpu ms per frame>", the process's resident memory. A refused
// level prints "refused <ms from the pick to the refusal>" instead.
int coldEntry(const std::string& level, int playFrames) {
    // The heap set up as the game's main sets it.
    platform::useOneHeapArena();
    platform::keepFreedHeapMemory();
    BenchGame& game = BenchGame::get();
    if (!game.ready()) return 2;
    GameManager* manager = GameManager::sharedState();
    manager->createNewSaveInSlot(1, "Bench");
    CCScene* map = LevelScene::scene();
    if (!map) return 3;
    CCDirector::sharedDirector()->replaceScene(map);
    auto next = std::chrono::steady_clock::now();
    for (int i = 0; i < 60; ++i) pacedFrame(game, &next);
    int number = 0;
    if (std::sscanf(level.c_str(), "Level%d.plist", &number) == 1) manager->setCurrentLevel(number);
    const double cpuStart = cpuMilliseconds(), drawingStart = drawingCpuMilliseconds();
    const auto loadStart = std::chrono::steady_clock::now();
    AppDelegate::get()->setReadyToLoad(true);
    AppDelegate::get()->runLoadingScene(level);
    PlayLayer* layer = nullptr;
    PlayScene* scene = nullptr;
    for (int i = 0; i < kMaxFrames; ++i) {
        pacedFrame(game, &next);
        if (!layer) layer = manager->playLayer();
        if (!layer) continue;
        scene = dynamic_cast<PlayScene*>(layer->parent());
        if (layer->loadOutcome() == PlayLayer::LoadOutcome::kFailed) {
            const auto refused = std::chrono::steady_clock::now() - loadStart;
            std::printf("refused %.3f\n", std::chrono::duration<double, std::milli>(refused).count());
            return 0;
        }
        if (scene && scene->loadMilliseconds() >= 0) break;
        if (layer->loadOutcome() == PlayLayer::LoadOutcome::kLoaded &&
            dynamic_cast<LoadingScene*>(CCDirector::sharedDirector()->runningScene()))
            tapScreenCentre();
    }
    if (!scene || scene->loadMilliseconds() < 0) return 5;
    const double cpu = cpuMilliseconds() - cpuStart;
    std::printf("cold-entry %.3f %.3f %.3f\n", scene->loadMilliseconds(), cpu,
                cpu - (drawingCpuMilliseconds() - drawingStart));
    if (playFrames <= 0) return 0;
    const long firstKb = platform::residentKilobytes(::getpid());
    long thousandKb = firstKb;
    const double playCpuStart = mainThreadCpuMilliseconds();
    // Unpaced fixed-step frames: play as a player's 1/60 s frames would step it, without the wait.
    for (int frame = 1; frame <= playFrames; ++frame) {
        game.frame();
        if (frame == kEarlyPlayFrames) thousandKb = platform::residentKilobytes(::getpid());
    }
    const double frameCpu = (mainThreadCpuMilliseconds() - playCpuStart) / playFrames;
    std::printf("in-play %ld %ld %ld %.4f\n", firstKb, thousandKb, platform::residentKilobytes(::getpid()), frameCpu);
    return 0;
}

struct Sample {
    double loadMs = 0, cpuMs = 0, loadingCpuMs = 0;
    long firstKb = 0, earlyKb = 0, playedKb = 0;  // with played frames only
    double frameCpuMs = 0;                         // likewise
    bool ok = false;
    bool refused = false;  // the level was refused; loadMs is the time to the refusal
};

Sample runColdEntry(const std::string& program, const std::string& level, int playFrames = 0) {
    const std::string output = g_bundle + "/.cold-entry-output";
    const platform::ChildRun run = platform::runChild(
        {program, "--cold-entry", level, std::to_string(playFrames)}, output, {}, 300);
    Sample sample;
    std::ifstream in(output);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string tag;
        if (words >> tag && tag == "cold-entry" && words >> sample.loadMs >> sample.cpuMs >> sample.loadingCpuMs)
            sample.ok = run.status == 0;
        else if (tag == "refused" && words >> sample.loadMs)
            sample.ok = sample.refused = run.status == 0;
        else if (tag == "in-play" &&
                 !(words >> sample.firstKb >> sample.earlyKb >> sample.playedKb >> sample.frameCpuMs))
            sample.ok = false;
    }
    if (playFrames > 0 && sample.playedKb == 0 && !sample.refused) sample.ok = false;
    return sample;
}

std::string selfProgram() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.string();
}

double loadTargetMs(const std::string& level) {
    for (const CrowdedLevel& crowded : kCrowdedLevels)
        if (level == crowded.file) return kCrowdedTargetMs;
    return kTargetMs;
}

void BM_ColdEntry(benchmark::State& state, std::string level) {
    const std::string self = selfProgram();
    const char* other = std::getenv("GLIMWARD_LEVEL_BENCH_OTHER");
    double cpu = 0, loading = 0, otherLoad = 0, otherCpu = 0, otherLoading = 0;
    int otherRuns = 0;
    bool refused = false;
    for (auto _ : state) {
        const Sample sample = runColdEntry(self, level);
        if (!sample.ok) {
            state.SkipWithError(("no cold entry into " + level).c_str());
            break;
        }
        state.SetIterationTime(sample.loadMs / 1e3);
        refused = sample.refused;
        cpu += sample.cpuMs;
        loading += sample.loadingCpuMs;
        if (other && *other) {
            const Sample theirs = runColdEntry(other, level);
            if (theirs.ok) {
                otherLoad += theirs.loadMs;
                otherCpu += theirs.cpuMs;
                otherLoading += theirs.loadingCpuMs;
                ++otherRuns;
            }
        }
    }
    const double n = static_cast<double>(state.iterations() > 0 ? state.iterations() : 1);
    state.counters["cpu_ms"] = cpu / n;
    state.counters["loading_cpu_ms"] = loading / n;
    state.counters["target_ms"] = loadTargetMs(level);
    if (refused) state.counters["refused"] = 1;
    if (otherRuns > 0) {
        state.counters["other_ms"] = otherLoad / otherRuns;
        state.counters["other_cpu_ms"] = otherCpu / otherRuns;
        state.counters["other_loading_cpu_ms"] = otherLoading / otherRuns;
    }
}

// The floor's peak resident memory: the bare ES 1.1 program's one frame, launched as the game is.
long floorKb() {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    static const long kb = platform::runChild({BARE_GLES1_FLOOR}, "/dev/null", {}, 60).peakKb;
    return kb;
}

// The level's resident memory after kPlayFrames frames of play, beside the floor's.
void BM_MemoryInPlay(benchmark::State& state, std::string level) {
    const std::string self = selfProgram();
    Sample sample;
    for (auto _ : state) {
        sample = runColdEntry(self, level, kPlayFrames);
        if (!sample.ok || floorKb() <= 0) {
            state.SkipWithError(("no play in " + level + " or no floor").c_str());
            break;
        }
        state.SetIterationTime(sample.loadMs / 1e3);
    }
    if (sample.refused) {
        state.counters["refused"] = 1;
        return;
    }
    constexpr double kMB = 1024.0;
    state.counters["floor_mb"] = floorKb() / kMB;
    state.counters["play_mb"] = sample.playedKb / kMB;
    state.counters["above_floor_mb"] = (sample.playedKb - floorKb()) / kMB;
    state.counters["first_1000_frames_growth_mb"] = (sample.earlyKb - sample.firstKb) / kMB;
    state.counters["target_above_floor_mb"] = 60;
    state.counters["frame_cpu_ms"] = sample.frameCpuMs;
    state.counters["target_frame_cpu_ms"] = kFrameCpuTargetMs;
}

void registerLevels() {
    std::vector<std::pair<std::string, std::string>> levels;
    for (int number = 1; number <= 99; ++number) {
        char name[32];
        std::snprintf(name, sizeof name, "Level%03d.plist", number);
        if (fs::exists(fs::path(GLIMWARD_BUNDLE_DIR) / name)) levels.emplace_back(name, name);
    }
    levels.emplace_back("Generated500Objects", kGeneratedLevel);
    for (const CrowdedLevel& crowded : kCrowdedLevels) levels.emplace_back(crowded.benchmark, crowded.file);
    for (const auto& level : levels)
        benchmark::RegisterBenchmark(("BM_ColdEntry/" + level.first).c_str(), BM_ColdEntry, level.second)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
    for (const auto& level : levels)
        benchmark::RegisterBenchmark(("BM_MemoryInPlay/" + level.first).c_str(), BM_MemoryInPlay, level.second)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(1);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--cold-entry") == 0) {
        const int status = coldEntry(argv[2], std::atoi(argv[3]));
        std::fflush(nullptr);
        BenchGame::get().removeHome();
        std::_Exit(status);
    }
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
