// Morvane started as a player starts it, headless, each run with a home of its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ChildProcess.h"
#include "platform/FileIO.h"
#include "platform/Image.h"

namespace {

namespace fs = std::filesystem;

struct GameRun {
    int exitCode = -1;
    std::string log;
};

// The game with `args`, its output kept; killed (exit code -1) when it runs past `seconds`, several
// times what a run takes on a loaded machine: it is taken for hung.
GameRun runGame(const std::vector<std::string>& args, const fs::path& logFile, double seconds = 420) {
    std::vector<std::string> argv{GLIMWARD_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    // The system libraries' leaks at exit are no concern of these checks.
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    GameRun run;
    run.exitCode = platform::runChild(argv, logFile.string(), {}, seconds).status;
    std::ifstream in(logFile);
    std::stringstream text;
    text << in.rdbuf();
    run.log = text.str();
    return run;
}

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "glimward-e2e-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }
    GameRun start(std::vector<std::string> args) {
        // Paced frames, as a player's run: 300 of them last five seconds or more, far past the
        // start-up, which is over within the first few frames on a loaded machine too.
        std::vector<std::string> all{"--headless", "--home", (dir_ / "home").string()};
        all.insert(all.end(), args.begin(), args.end());
        return runGame(all, dir_ / ("run" + std::to_string(++runs_) + ".log"));
    }
    fs::path documents() const { return dir_ / "home" / "Documents"; }
    bool has(const std::string& name) const { return fs::exists(documents() / name); }
    int setAside(const std::string& name) const {
        int count = 0;
        for (const auto& entry : fs::directory_iterator(documents()))
            if (entry.path().filename().string().rfind(name + ".bad", 0) == 0) ++count;
        return count;
    }

    fs::path dir_;
    int runs_ = 0;
};

TEST_F(StartupTest, AFreshHomeShowsTheTitleAndKeepsTheGeneralFileAndStoresOnly) {
    const fs::path shot = dir_ / "title.png";
    const GameRun first = start({"--frames", "300", "--screenshot", shot.string()});
    ASSERT_EQ(first.exitCode, 0) << first.log;
    for (const char* file : {"CCData.dat", "CCGameStore.dat", "GameManager.dat"}) EXPECT_TRUE(has(file)) << file;
    for (const char* file : {"GameSave_000.dat", "CCGameStatistics.dat"}) EXPECT_FALSE(has(file)) << file;

    platform::Image picture;
    ASSERT_TRUE(picture.loadPng(shot.string()));
    ASSERT_EQ(picture.width, 960);
    ASSERT_EQ(picture.height, 640);
    // The play button below the centre is green; the logo near the top is gold.
    const std::uint8_t* button = picture.pixel(480, 490);
    EXPECT_GT(button[1], button[0] + 40);
    const std::uint8_t* logo = picture.pixel(300, 120);
    EXPECT_GT(logo[0], 150);
    EXPECT_GT(logo[0], logo[2] + 60);

    const GameRun second = start({"--frames", "300"});
    ASSERT_EQ(second.exitCode, 0) << second.log;
    EXPECT_EQ(second.log.find("unreadable"), std::string::npos) << second.log;
    EXPECT_EQ(setAside("GameManager.dat") + setAside("CCGameStore.dat") + setAside("CCData.dat"), 0);
}

TEST_F(StartupTest, DamagedSavesAreSetAsideBesideFreshOnes) {
    fs::create_directories(documents());
    for (const char* file : {"GameManager.dat", "CCGameStore.dat"})
        ASSERT_TRUE(platform::writeFileAtomically((documents() / file).string(), "damaged beyond reading"));
    const GameRun run = start({"--frames", "300"});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    for (const char* file : {"GameManager.dat", "CCGameStore.dat"}) {
        EXPECT_EQ(setAside(file), 1) << file;
        EXPECT_NE(run.log.find(std::string(file) + " is unreadable"), std::string::npos) << run.log;
        std::string bytes;
        ASSERT_TRUE(platform::readFile((documents() / file).string(), bytes, platform::kMaxSaveFileBytes));
        EXPECT_NE(bytes, "damaged beyond reading") << file;
    }
    std::string kept;
    ASSERT_TRUE(platform::readFile((documents() / "GameManager.dat.bad-1").string(), kept, 1024));
    EXPECT_EQ(kept, "damaged beyond reading");
}

TEST_F(StartupTest, EscapeAtTheTitleEndsTheGameAndSaves) {
    const fs::path script = dir_ / "escape.txt";
    std::ofstream(script) << "240 key back\n";
    const GameRun run = start({"--frames", "1000000", "--input", script.string()});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_TRUE(has("GameManager.dat"));
}

// Whether any pixel of the box (screenshot pixels, top left first) passes the test.
template <class Test>
bool anyPixel(const platform::Image& picture, int x0, int y0, int x1, int y1, Test test) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (test(picture.pixel(x, y))) return true;
    return false;
}

bool isBlue(const std::uint8_t* p) { return p[2] > p[0] + 40 && p[2] > p[1]; }
bool isRed(const std::uint8_t* p) { return p[0] > p[2] + 40 && p[0] > p[1] + 40; }
bool isGreen(const std::uint8_t* p) { return p[1] > p[0] + 30 && p[1] > p[2] + 30; }
bool isGold(const std::uint8_t* p) { return p[0] > 200 && p[1] > 140 && p[2] < 120; }
bool isWhite(const std::uint8_t* p) { return p[0] > 220 && p[1] > 220 && p[2] > 220; }
bool isBlack(const std::uint8_t* p) { return p[0] < 10 && p[1] < 10 && p[2] < 10; }

// A script touch at a point of the landscape screen: the view counts from its portrait top left.
std::string tap(int frame, int x, int y) {
    const std::string at = " " + std::to_string(y) + " " + std::to_string(x) + "\n";
    return std::to_string(frame) + " down" + at + std::to_string(frame + 5) + " up" + at;
}

TEST_F(StartupTest, APlayerGoesFromTheTitleThroughANewSlotAndTheMapIntoTheFirstLevel) {
    const fs::path script = dir_ / "flow.txt";
    std::ofstream(script) << tap(360, 240, 85)        // play
                          << tap(450, 240, 215)       // the top slot, empty
                          << "545 text \"Ab1\"\n"
                          << "560 key return\n"
                          << tap(660, 90, 100)        // level 1 on the map
                          << tap(900, 240, 160);      // touch to continue
    // Frames wait for the level's loader, so "touch to continue" is up at frame 890 however long the
    // load takes on a loaded machine.
    std::vector<std::string> args{"--frames", "1210", "--fixed-step", "--input", script.string()};
    for (const char* shot : {"440:slots", "550:name", "640:map", "890:loading", "1205:play"}) {
        const std::string text = shot;
        const std::string frame = text.substr(0, text.find(':'));
        args.push_back("--screenshot-at");
        args.push_back(frame + ":" + (dir_ / (text.substr(text.find(':') + 1) + ".png")).string());
    }
    const GameRun run = start(args);
    ASSERT_EQ(run.exitCode, 0) << run.log;
    auto load = [&](const char* name) {
        platform::Image picture;
        EXPECT_TRUE(picture.loadPng((dir_ / (std::string(name) + ".png")).string())) << name << "\n" << run.log;
        return picture;
    };

    // Save slots: back button top left, delete switch top right.
    const platform::Image slots = load("slots");
    ASSERT_EQ(slots.width, 960);
    EXPECT_TRUE(isBlue(slots.pixel(40, 46)));
    EXPECT_TRUE(isRed(slots.pixel(920, 46)));
    // Name screen: the typed name in white on blue, the gold caption at the top.
    const platform::Image name = load("name");
    ASSERT_EQ(name.width, 960);
    EXPECT_TRUE(anyPixel(name, 360, 30, 600, 70, isGold));
    EXPECT_TRUE(isBlue(name.pixel(480, 600)));
    EXPECT_TRUE(anyPixel(name, 440, 140, 560, 180, isWhite));
    // Map: back button top left, the green first level low on the left.
    const platform::Image map = load("map");
    ASSERT_EQ(map.width, 960);
    EXPECT_TRUE(isBlue(map.pixel(40, 46)));
    EXPECT_TRUE(anyPixel(map, 165, 425, 195, 455, isGreen));
    // Loading: "Touch to continue" below the centre.
    const platform::Image loading = load("loading");
    ASSERT_EQ(loading.width, 960);
    EXPECT_TRUE(anyPixel(loading, 300, 400, 660, 440, isWhite));
    EXPECT_FALSE(anyPixel(loading, 300, 180, 660, 220, isWhite));
    // Play: the level's picture fills the screen, the status text is gone and the HUD's pause button
    // sits top left.
    const platform::Image play = load("play");
    ASSERT_EQ(play.width, 960);
    EXPECT_FALSE(anyPixel(play, 300, 400, 660, 440, isWhite));
    EXPECT_FALSE(isBlack(play.pixel(480, 500)));
    EXPECT_TRUE(isBlue(play.pixel(32, 32)));

    std::string slot;
    ASSERT_TRUE(platform::readFile((documents() / "GameSave_001.dat").string(), slot, platform::kMaxSaveFileBytes));
    EXPECT_NE(slot.find("Ab1"), std::string::npos);
}

TEST_F(StartupTest, EscapeWalksBackFromTheNameScreenToTheTitle) {
    const fs::path script = dir_ / "back.txt";
    const fs::path title = dir_ / "title-again.png";
    std::ofstream(script) << tap(360, 240, 85) << tap(450, 240, 215)
                          << "560 key back\n"   // name screen -> save slots
                          << "650 key back\n"   // save slots -> title
                          << "800 key back\n";  // the title's back key ends the game
    const GameRun run = start({"--frames", "1000000", "--input", script.string(), "--screenshot-at",
                               "760:" + title.string()});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    platform::Image picture;
    ASSERT_TRUE(picture.loadPng(title.string())) << run.log;
    EXPECT_TRUE(isGreen(picture.pixel(480, 490))) << "the play button is back";
    EXPECT_FALSE(fs::exists(documents() / "GameSave_001.dat")) << "no slot was made";
}

}  // namespace
