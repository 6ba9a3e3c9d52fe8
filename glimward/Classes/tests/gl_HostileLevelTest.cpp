// Levels as an attacker or a broken editor writes them: numbers that are not a number, huge or
// negative; unknown kinds; 100,000 objects; garbage and oversized files from the developer's
// address. Each loads within its caps or reports that loading failed, the main thread's frames are
// never held by the loader, and a level that loads plays its frames.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>

#include "AppDelegate.h"
#include "labels/CCLabelBMFont.h"
#include "nodes/CCScene.h"
#include "sprites/CCSpriteFrameCache.h"
#include "textures/CCTexture2D.h"
#include "DirectorGL.h"
#include "GameManager.h"
#include "LevelSource.h"
#include "base/NSAutoreleasePool.h"
#include "PlayLayer.h"
#include "PlayScene.h"
#include "TestBundle.h"
#include "platform/ChildProcess.h"
#include "platform/LogCapture.h"
#include "platform/Plist.h"
#include "platform/ProcessMemory.h"

namespace glimward::test {
namespace {

using platform::PlistValue;
using Clock = std::chrono::steady_clock;

// A frame drawn while a level loads takes a small part of a second, sanitizers and a busy machine
// included: the loader's work never runs in a frame. Against the crowded developer level, whose
// load takes seconds, a frame is also held to a small part of that load, however slow the machine.
constexpr double kLongestLoadingFrame = 2.0;
constexpr double kMostOfALoadInAFrame = 0.25;

// Every number in the value, and every number of a "{x, y}" text, through the change; the
// level's size and spawn are kept when keepFrame is set, so that the level itself is playable.
void changeNumbers(PlistValue& value, const std::function<double(double)>& change, bool keepFrame) {
    if (value.isReal() || value.isInteger()) {
        value = PlistValue::real(change(value.asReal()));
    } else if (value.isString() && value.asString().size() > 2 && value.asString().front() == '{') {
        std::string text = "{";
        const std::string& old = value.asString();
        std::size_t at = 1;
        while (at < old.size()) {
            char* end = nullptr;
            const double number = std::strtod(old.c_str() + at, &end);
            if (end == old.c_str() + at) {
                text += old[at++];
                continue;
            }
            char printed[64];
            std::snprintf(printed, sizeof printed, "%g", change(number));
            text += printed;
            at = static_cast<std::size_t>(end - old.c_str());
        }
        value = PlistValue::string(text);
    } else if (value.isDict() || value.isArray()) {
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (keepFrame && value.isDict() && (value.keyAt(i) == "levelSize" || value.keyAt(i) == "playerSpawn"))
                continue;
            changeNumbers(*value.mutableAt(i), change, keepFrame);
        }
    }
}

class HostileLevelTest : public DirectorGLTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(startDirector(480, 320, 1));
        CCFileUtils::setBundlePath(bundle_.path());
        director_->runWithScene(CCScene::node());
        AppDelegate::get()->setPaused(false);
        CCTexture2D::setDefaultAlphaPixelFormat(kPixelFormatRGBA8888);
        ASSERT_TRUE(platform::Plist::readFile(bundle_.path("Level001.plist"), base_));
        ASSERT_TRUE(base_.isDict());
    }
    void TearDown() override {
        unsetenv("GLIMWARD_DEVELOPER_FEATURES");
        GameManager::sharedState()->setCurrentURL("");
        CCTexture2D::setDefaultAlphaPixelFormat(kPixelFormatRGBA8888);
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        CCLabelBMFont::purgeCachedData();
        DirectorGLTest::TearDown();
    }
    void write(const std::string& name, const PlistValue& level) {
        ASSERT_TRUE(platform::Plist::writeFile(bundle_.path(name), level));
    }
    // Loads the level while the main thread draws; the slowest frame drawn meanwhile goes to *slowest.
    PlayScene* load(const std::string& level, double* slowest) {
        PlayScene* scene = PlayScene::sceneWithLevel(level);
        scene->retain();
        drawUntil([scene] { return scene->playLayer()->loadOutcome() != PlayLayer::LoadOutcome::kLoading; }, slowest);
        return scene;
    }
    // Plays the loaded level for that many frames.
    void play(PlayScene* scene, int frames) {
        scene->initLevel();
        director_->replaceScene(scene);
        for (int frame = 0; frame < frames; ++frame) director_->drawScene();
        director_->replaceScene(CCScene::node());
        director_->drawScene();
    }
    // The first level with 5,000 crates, crate i locked to crate i + 1, written as `file`; `place`
    // sets each crate's position (and scale).
    void writeCrateLevel(const std::string& file, const std::function<void(int, PlistValue*)>& place) {
        PlistValue level = base_;
        PlistValue common = PlistValue::dict();
        common.set("texture", PlistValue::string("CommonSheet_01"));
        common.set("type", PlistValue::string("B1"));
        level.find("sheetContainer")->set("crowdSheet", common);
        PlistValue* blocks = level.find("blockContainer");
        for (int i = 0; i < 5000; ++i) {
            PlistValue crate = PlistValue::dict();
            crate.set("type", PlistValue::string("movable"));
            crate.set("texture", PlistValue::string("crate.png"));
            crate.set("spriteSheet", PlistValue::string("CommonSheet_01"));
            crate.set("sheetType", PlistValue::string("B1"));
            place(i, &crate);
            crate.set("ID", PlistValue::string(std::to_string(i + 1)));
            crate.set("lockedTo", PlistValue::string(std::to_string(i + 2)));
            blocks->set("crate" + std::to_string(i), crate);
        }
        write(file, level);
    }
    void discard(PlayScene* scene) {
        scene->release();
        NSAutoreleasePool::currentPool()->drain();
    }

    TestBundle bundle_;
    PlistValue base_;
};

TEST_F(HostileLevelTest, NumbersThatAreNotANumberHugeOrNegativePlayOrFailCleanly) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        std::function<double(double)> change;
        bool keepFrame;
    };
    const Case cases[] = {
        {"not a number", [nan](double) { return nan; }, true},
        {"infinite", [](double x) { return x < 0 ? -HUGE_VAL : HUGE_VAL; }, true},
        {"huge", [](double x) { return x * 1e30 + 1e30; }, true},
        {"past every integer", [](double) { return 9.3e18; }, true},
        {"negative", [](double x) { return -std::fabs(x) * 1000 - 7; }, true},
        {"zero", [](double) { return 0.0; }, true},
        {"not a number, size and spawn too", [nan](double) { return nan; }, false},
        {"negative, size and spawn too", [](double x) { return -std::fabs(x) - 1; }, false},
        {"huge, size and spawn too", [](double x) { return x * 1e30 + 1e30; }, false},
    };
    platform::LogCapture quiet;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlistValue level = base_;
        changeNumbers(level, c.change, c.keepFrame);
        write("LevelHostile.plist", level);
        double slowest = 0;
        PlayScene* scene = load("LevelHostile.plist", &slowest);
        const PlayLayer::LoadOutcome outcome = scene->playLayer()->loadOutcome();
        EXPECT_NE(outcome, PlayLayer::LoadOutcome::kLoading);
        EXPECT_LT(slowest, kLongestLoadingFrame);
        if (outcome == PlayLayer::LoadOutcome::kLoaded) play(scene, 90);
        discard(scene);
    }
}

TEST_F(HostileLevelTest, UnknownKindsFailTheLoadOnceAndLeaveNothing) {
    PlistValue level = base_;
    PlistValue stranger = PlistValue::dict();
    stranger.set("type", PlistValue::string("sorcerousMonolith"));
    stranger.set("position", PlistValue::string("{200, 40}"));
    level.find("blockContainer")->set("stranger", stranger);
    PlistValue npcs = PlistValue::dict();
    PlistValue npc = PlistValue::dict();
    npc.set("npcType", PlistValue::string("NoSuchEnemy"));
    npcs.set("n1", npc);
    level.set("npcContainer", npcs);
    write("LevelStranger.plist", level);
    platform::LogCapture quiet;
    double slowest = 0;
    PlayScene* scene = load("LevelStranger.plist", &slowest);
    EXPECT_EQ(scene->playLayer()->loadOutcome(), PlayLayer::LoadOutcome::kFailed);
    EXPECT_TRUE(scene->playLayer()->children() == nullptr || scene->playLayer()->children()->count() == 0);
    EXPECT_EQ(scene->playLayer()->player(), nullptr);
    EXPECT_LT(slowest, kLongestLoadingFrame);
    discard(scene);
}

// Links and counts an attacker chooses: a crate locked to itself, two locked to each other, a
// chain of locks longer than allowed, and more fireflies than one batch draws. Each loads with one
// log line saying what was refused, and plays.
TEST_F(HostileLevelTest, LockCyclesLongChainsAndOverfullBatchesAreRefusedAndPlay) {
    struct Case {
        const char* file;
        const char* says;
    };
    const Case cases[] = {
        {"LevelLockSelf.plist", "would close a cycle; it is left unlocked"},
        {"LevelLockPair.plist", "would close a cycle; it is left unlocked"},
        {"LevelLockChain.plist", "would make a chain too long; it is left unlocked"},
        {"LevelBigBatch.plist", "more are refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::filesystem::copy_file(std::string(TEST_SOURCE_DIR) + "/fixtures/levels/hostile/" + c.file,
                                   bundle_.path(c.file), std::filesystem::copy_options::overwrite_existing);
        platform::LogCapture log;
        double slowest = 0;
        PlayScene* scene = load(c.file, &slowest);
        ASSERT_EQ(scene->playLayer()->loadOutcome(), PlayLayer::LoadOutcome::kLoaded) << log.all().substr(0, 2000);
        play(scene, 90);
        EXPECT_EQ(log.count(c.says), 1) << log.all().substr(0, 2000);
        discard(scene);
    }
}

// 5,000 crates each locked to the next: the chains the load allows keep a frame's work bounded.
TEST_F(HostileLevelTest, AThousandsLongLockChainPlaysInBoundedTime) {
    std::string level = "<plist><dict><key>levelSize</key><string>{40000, 600}</string><key>playerSpawn</key>"
                        "<string>{60, 110}</string><key>sheetContainer</key><dict><key>common</key><dict><key>texture"
                        "</key><string>CommonSheet_01</string><key>type</key><string>B1</string></dict></dict>"
                        "<key>blockContainer</key><dict>";
    for (int i = 0; i < 5000; ++i)
        level += "<key>c" + std::to_string(i) +
                 "</key><dict><key>type</key><string>movable</string><key>texture</key><string>crate.png</string>"
                 "<key>spriteSheet</key><string>CommonSheet_01</string><key>sheetType</key><string>B1</string>"
                 "<key>position</key><string>{" + std::to_string(200 + 7 * i) + ", " + std::to_string(100 + i % 400) +
                 "}</string><key>ID</key><string>" + std::to_string(i + 1) + "</string><key>lockedTo</key><string>" +
                 std::to_string(i + 2) + "</string></dict>";
    level += "</dict></dict></plist>";
    {
        std::ofstream out(bundle_.path("LevelLongChain.plist"), std::ios::binary);
        out << level;
    }
    platform::LogCapture log;
    double slowest = 0;
    PlayScene* scene = load("LevelLongChain.plist", &slowest);
    ASSERT_EQ(scene->playLayer()->loadOutcome(), PlayLayer::LoadOutcome::kLoaded) << log.all().substr(0, 2000);
    const Clock::time_point start = Clock::now();
    play(scene, 120);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    EXPECT_LT(seconds, 60.0) << "120 frames";
    EXPECT_TRUE(log.contains("more locks would make a chain too long")) << log.all().substr(0, 2000);
    discard(scene);
}

// The first level with 5,000 crates crowded into two sections (x = 300 + (i mod 50), y = 200), each
// locked to the next and, with no "scale", each box a point: it loads and plays 300 frames within a
// bound of the main thread's processor time far above what they take (read from its own clock: a
// loaded machine stretches the wall clock's count, and the driver's threads draw, not this one). A
// frame that tested every crate against every other crate of its section (25 million pairs) used up
// the bound in the first few frames.
TEST_F(HostileLevelTest, FiveThousandLockedCratesInTwoSectionsLoadAndPlayFiveSeconds) {
    constexpr double kBoundCpuSeconds = 60;
    constexpr int kFrames = 300;
    writeCrateLevel("LevelCrowd.plist", [](int i, PlistValue* crate) {
        crate->set("position", PlistValue::string("{" + std::to_string(300 + i % 50) + ", 200}"));
    });
    platform::LogCapture log;
    const double cpuStart = platform::thisThreadTimes().onCpu;
    auto cpuUsed = [&] { return platform::thisThreadTimes().onCpu - cpuStart; };
    double slowest = 0;
    PlayScene* scene = load("LevelCrowd.plist", &slowest);
    ASSERT_EQ(scene->playLayer()->loadOutcome(), PlayLayer::LoadOutcome::kLoaded) << log.all().substr(0, 2000);
    scene->initLevel();
    director_->replaceScene(scene);
    int played = 0;
    for (; played < kFrames && cpuUsed() < kBoundCpuSeconds; ++played) director_->drawScene();
    const double cpu = cpuUsed();
    director_->replaceScene(CCScene::node());
    director_->drawScene();
    EXPECT_EQ(played, kFrames) << "frames played within " << kBoundCpuSeconds << " s of the main thread's time";
    std::printf("5,000 crates: loaded and played %d frames in %.1f s of the main thread's time\n", played, cpu);
    discard(scene);
}

// The same 5,000 locked crates stacked in one place, each box one unit square, so that each crate
// overlaps the 99 others at its x: every frame would meet each overlap, about half a million. Or
// crates of 8 units, five in each place, the places 9 units apart in 50 columns and 20 rows: they
// overlap only their four mates at load, but each falls onto the one below it and the rows pile
// into one another, a few hundred thousand meetings a frame. Each level is refused as too crowded
// with one line, at once, where it used to load and then play a few frames a second.
TEST_F(HostileLevelTest, FiveThousandCratesStackedOrPilingAreRefusedAsTooCrowded) {
    // The refusal comes as the load ends, seconds on a loaded machine: the bound only catches a load
    // that no longer ends in reasonable time.
    constexpr double kBoundSeconds = 60;
    struct Case {
        const char* file;
        std::function<void(int, PlistValue*)> place;
    };
    const Case cases[] = {
        {"LevelStack.plist",
         [](int i, PlistValue* crate) {
             crate->set("position", PlistValue::string("{" + std::to_string(300 + i % 50) + ", 200}"));
             crate->set("scale", PlistValue::string("{0.03125, 0.03125}"));
         }},
        {"LevelSmallStacks.plist",
         [](int i, PlistValue* crate) {
             const int place = i / 5;
             crate->set("position", PlistValue::string("{" + std::to_string(300 + 9 * (place % 50)) + ", " +
                                                       std::to_string(200 + 9 * (place / 50)) + "}"));
             crate->set("scale", PlistValue::string("{0.25, 0.25}"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        writeCrateLevel(c.file, c.place);
        platform::LogCapture log;
        const Clock::time_point start = Clock::now();
        double slowest = 0;
        PlayScene* scene = load(c.file, &slowest);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        EXPECT_EQ(scene->playLayer()->loadOutcome(), PlayLayer::LoadOutcome::kFailed) << log.all().substr(0, 2000);
        EXPECT_EQ(log.count("too crowded to play"), 1) << log.all().substr(0, 2000);
        EXPECT_LT(seconds, kBoundSeconds);
        EXPECT_LT(slowest, kLongestLoadingFrame);
        discard(scene);
    }
}

// From the developer's address: 100,000 objects load within the file cap without holding a
// frame; garbage and a file over the cap report that loading failed.
TEST_F(HostileLevelTest, DeveloperLevelsLoadWithinTheirCapsOrFail) {
    setenv("GLIMWARD_DEVELOPER_FEATURES", "1", 1);
    // 100,000 objects fit under the cap only as bare entries; with positions they pass it.
    const std::string kind = base_.get("blockContainer").at(0).getString("type");
    {
        std::ofstream crowded(bundle_.path("LevelCrowded.plist"), std::ios::binary);
        std::ofstream placed(bundle_.path("LevelCrowdedPlaced.plist"), std::ios::binary);
        for (std::ofstream* out : {&crowded, &placed})
            *out << "<plist><dict><key>levelSize</key><string>{2000, 400}</string><key>blockContainer</key>"
                 << (out == &crowded ? "<array>" : "<dict>");
        for (int i = 0; i < 100000; ++i) {
            crowded << "<dict><key>type</key><string>" << kind << "</string></dict>";
            placed << "<key>b" << i << "</key><dict><key>type</key><string>" << kind
                   << "</string><key>position</key><string>{" << 100 + (i * 37) % 1800 << ", " << 40 + (i * 11) % 300
                   << "}</string></dict>";
        }
        crowded << "</array></dict></plist>";
        placed << "</dict></dict></plist>";
    }
    {
        std::ofstream garbage(bundle_.path("LevelGarbage.plist"), std::ios::binary);
        for (int i = 0; i < 100000; ++i) garbage.put(static_cast<char>((i * 7919) % 251));
        std::ofstream huge(bundle_.path("LevelHuge.plist"), std::ios::binary);
        huge << "<plist><array>";
        while (huge.tellp() < static_cast<std::streamoff>(LevelSource::kMaxLevelBytes)) huge << "<integer>1</integer>";
        huge << "</array></plist>";
    }
    struct Case {
        const char* file;
        PlayLayer::LoadOutcome outcome;
        const char* says;
    };
    const Case cases[] = {
        {"LevelCrowded.plist", PlayLayer::LoadOutcome::kLoaded, ""},
        {"LevelCrowdedPlaced.plist", PlayLayer::LoadOutcome::kFailed, "too large"},
        {"LevelGarbage.plist", PlayLayer::LoadOutcome::kFailed, "test level"},
        {"LevelHuge.plist", PlayLayer::LoadOutcome::kFailed, "too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        GameManager::sharedState()->setCurrentURL("file://" + bundle_.path(c.file));
        platform::LogCapture log;
        const long before = platform::residentKilobytes(getpid());
        double slowest = 0;
        const Clock::time_point start = Clock::now();
        PlayScene* scene = load("URL", &slowest);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        EXPECT_EQ(scene->playLayer()->loadOutcome(), c.outcome) << log.all().substr(0, 2000);
        EXPECT_TRUE(log.contains(c.says)) << log.all();
        EXPECT_LT(slowest, kLongestLoadingFrame);
        if (c.outcome == PlayLayer::LoadOutcome::kLoaded)
            EXPECT_LT(slowest, seconds * kMostOfALoadInAFrame) << "a frame of " << slowest << " s in a load of " << seconds;
        if (c.outcome == PlayLayer::LoadOutcome::kLoaded) play(scene, 30);
        discard(scene);
        // The level's memory is bounded by its file's cap.
        EXPECT_LT(platform::residentKilobytes(getpid()) - before, 1500 * 1024);
    }
}

}  // namespace
}  // namespace glimward::test
