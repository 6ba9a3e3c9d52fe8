// The real game from a fresh home: start-up through the loading screen to the main menu, and
// every way out (frame limit, SIGTERM, SIGINT) leaving the progress saved once loading is done.
#include "GameProcess.h"

#include "PlatformBridge.h"
#include "platform/Image.h"
#include "platform/InstanceLock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sys/stat.h>

namespace vexmoratest {
namespace {

// Loading takes 14 steps a frame apart, then the menu scene comes in.
constexpr int kFramesToMenu = 17;

// True for any entry stat can reach, a FIFO or a directory included, so it checks that a path is
// present, not that it is a readable file.
bool fileExists(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

// A file that cannot be opened leaves the stream failed and yields an empty string; callers that
// need content assert on its size.
std::string readText(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Fixture that gives each test an empty directory named after the test, with the game's home
// inside it, so no run sees files from an earlier one.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::string(TEST_BINARY_DIR) + "/e2e_" + info->name();
        // The directory is removed and made again before every test, so each starts from a fresh
        // home that does not exist yet.
        std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").c_str());
        home = dir + "/home";
    }

    // A frame count of zero or less leaves out --frames, so the game runs until a signal ends it;
    // headless(20) adds "--frames", "20" after the fixed seed and the home.
    std::vector<std::string> headless(int frames) {
        std::vector<std::string> args = {"--headless", "--fixed-step", "--seed", "5", "--home", home};
        if (frames > 0) {
            args.push_back("--frames");
            args.push_back(std::to_string(frames));
        }
        return args;
    }

    std::string savePath() const { return home + "/Documents/CCGameManager.dat"; }

    // dir holds the logs and pictures; home, inside it, is the only place the game writes.
    std::string dir, home;
};

TEST_F(StartupTest, FreshHomeReachesTheMainMenuAndSavesOnTheWayOut) {
    // 17 + 3 = 20 frames, a few past the menu's arrival, so the picture and the save on exit come
    // after loading is done.
    std::vector<std::string> args = headless(kFramesToMenu + 3);
    const std::string shot = dir + "/menu.png";
    args.insert(args.end(), {"--screenshot", shot});
    GameProcess game;
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(game.start(args, dir + "/log.txt"));
    ASSERT_TRUE(game.wait(runSeconds(kFramesToMenu + 3)));
    // Wall time covers the whole process, start to exit; it is printed and never asserted on.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("[ timing ] start-up to the main menu and out again: %.0f ms (%d frames)\n", seconds * 1000,
                kFramesToMenu + 3);
    ASSERT_EQ(game.exitCode(), 0) << game.log();

    const std::string log = game.log();
    EXPECT_NE(log.find("First time loading CCGameManager.dat"), std::string::npos);
    EXPECT_NE(log.find("Loading finished"), std::string::npos);
    EXPECT_EQ(log.find("is missing"), std::string::npos) << "every launch frame is in the bundle";
    EXPECT_EQ(log.find("cannot open"), std::string::npos) << "the music is asked for by the name it is shipped by";
    EXPECT_TRUE(fileExists(savePath())) << "leaving after loading saves";
    EXPECT_TRUE(fileExists(home + "/Library/analytics.log"));

    const std::string deviceId = readText(home + "/Library/DeviceIdentifier");
    ASSERT_GE(deviceId.size(), 8u);
    // Even the first eight characters are absent from the log, which also rules out the whole id.
    EXPECT_EQ(log.find(deviceId.substr(0, 8)), std::string::npos) << "the persistent id is not logged whole";

    platform::Image image;
    ASSERT_TRUE(image.loadPng(shot));
    EXPECT_EQ(image.width, 640);
    EXPECT_EQ(image.height, 960);
}

TEST_F(StartupTest, ThreeThousandFixedStepFramesKeepMemoryFlat) {
    // Pictures at two frames mark when to read the game's memory from outside.
    std::vector<std::string> args = headless(3000);
    // Frame 400 is long past the menu's arrival at frame 17; frame 2990 is ten frames before the
    // run ends.
    const std::string early = dir + "/frame400.png", late = dir + "/frame2990.png";
    args.insert(args.end(), {"--screenshot-at", "400:" + early, "--screenshot-at", "2990:" + late});
    GameProcess game;
    // Freed memory goes straight back to the allocator, so the sanitizer's quarantine does not grow
    // the game the way a queue of unfinished frames would.
    ASSERT_TRUE(game.start(args, dir + "/log.txt", {"ASAN_OPTIONS=detect_leaks=0:quarantine_size_mb=0"}));
    // The residentKb read follows straight after the log line, while the game is still near that
    // frame.
    ASSERT_TRUE(game.waitForLog("written to " + early, runSeconds(400))) << game.log();
    const long atFrame400 = game.residentKb();
    ASSERT_TRUE(game.waitForLog("written to " + late, runSeconds(2990 - 400))) << game.log();
    const long atFrame2990 = game.residentKb();
    // Only the last 10 of the 3000 frames remain.
    ASSERT_TRUE(game.wait(runSeconds(10)));
    EXPECT_EQ(game.exitCode(), 0) << game.log();
    std::printf("[ memory ] main menu at frame 400: %ld KB, at frame 2990: %ld KB\n", atFrame400, atFrame2990);
    ASSERT_GT(atFrame400, 0);
    // Growth of less than 16 * 1024 KB, that is 16 MB, over about 2590 frames counts as flat.
    EXPECT_LT(atFrame2990 - atFrame400, 16 * 1024) << "the resident size stays flat at the main menu";
}

TEST_F(StartupTest, LeavingDuringTheLoadingScreenSavesNothing) {
    GameProcess game;
    // Three frames are fewer than the 14 loading steps, so the game leaves before loading
    // finishes.
    ASSERT_TRUE(game.start(headless(3), dir + "/log.txt"));
    ASSERT_TRUE(game.wait(runSeconds(3)));
    EXPECT_EQ(game.exitCode(), 0) << game.log();
    EXPECT_EQ(game.log().find("Loading finished"), std::string::npos);
    EXPECT_FALSE(fileExists(savePath()));
}

TEST_F(StartupTest, QuitSignalsSaveBeforeTheProcessEnds) {
    for (int signal : {SIGTERM, SIGINT}) {
        // The home is shared by both rounds, so the previous round's save is removed first;
        // otherwise the check before the signal would fail.
        std::remove(savePath().c_str());
        // A log of its own: the previous run's "Loading finished" must not release the signal early.
        const std::string logPath = dir + "/log-" + std::to_string(signal) + ".txt";
        GameProcess game;
        ASSERT_TRUE(game.start(headless(0), logPath));
        ASSERT_TRUE(game.waitForLog("Loading finished", kLoadSeconds)) << game.log();
        // Loading is done but nothing is saved yet: the save must come from the signal's way out.
        EXPECT_FALSE(fileExists(savePath()));
        game.sendSignal(signal);
        ASSERT_TRUE(game.wait(kQuitSeconds)) << "signal " << signal;
        // A normal exit, not a death by signal, shows the game caught the signal and shut down
        // itself.
        EXPECT_TRUE(game.exitedNormally()) << "signal " << signal << "\n" << game.log();
        EXPECT_EQ(game.exitCode(), 0);
        EXPECT_TRUE(fileExists(savePath())) << "signal " << signal;
    }
}

TEST_F(StartupTest, SecondStartLoadsTheSavedGame) {
    {
        GameProcess first;
        ASSERT_TRUE(first.start(headless(kFramesToMenu + 2), dir + "/log1.txt"));
        ASSERT_TRUE(first.wait(runSeconds(kFramesToMenu + 2)));
        ASSERT_TRUE(fileExists(savePath()));
    }
    // The variable is set only around the read and unset at once, so later tests in this process
    // do not inherit it.
    setenv("VEXMORA_HOME", home.c_str(), 1);
    const std::string saved = readEncryptedFile("CCGameManager.dat");
    unsetenv("VEXMORA_HOME");
    EXPECT_NE(saved.find("valueKeeper"), std::string::npos) << "the save decrypts to the game's document";

    GameProcess second;
    ASSERT_TRUE(second.start(headless(5), dir + "/log2.txt"));
    ASSERT_TRUE(second.wait(runSeconds(5)));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_NE(second.log().find("Loaded CCGameManager.dat"), std::string::npos) << second.log();
}

// The first instance is held at the menu with no frame limit while the second tries the same home.
TEST_F(StartupTest, SecondInstanceOnTheSameHomeIsRefused) {
    GameProcess first;
    ASSERT_TRUE(first.start(headless(0), dir + "/first.txt"));
    ASSERT_TRUE(first.waitForLog("Loading finished", kLoadSeconds)) << first.log();

    GameProcess second;
    ASSERT_TRUE(second.start(headless(5), dir + "/second.txt"));
    ASSERT_TRUE(second.wait(kQuitSeconds));
    EXPECT_EQ(second.exitCode(), platform::kHomeInUseExitCode) << second.log();
    EXPECT_NE(second.log().find("Another instance of the game is running with the home " + home), std::string::npos)
        << second.log();

    first.sendSignal(SIGTERM);
    ASSERT_TRUE(first.wait(kQuitSeconds));
    EXPECT_EQ(first.exitCode(), 0);
    // A third start after the first has exited shows the home's lock is released on exit.
    GameProcess third;
    ASSERT_TRUE(third.start(headless(3), dir + "/third.txt"));
    ASSERT_TRUE(third.wait(runSeconds(3)));
    EXPECT_EQ(third.exitCode(), 0) << "the home is free once the first has gone\n" << third.log();
}

TEST_F(StartupTest, FifoAsTheSaveNeitherBlocksNorIsSavedOver) {
    std::system(("mkdir -p '" + home + "/Documents' '" + home + "/Library'").c_str());
    // A FIFO at the save path would block anyone who opens it to read until a writer comes, so a
    // game that opened it would stall start-up.
    ASSERT_EQ(::mkfifo(savePath().c_str(), 0600), 0);
    // A run killed mid-write leaves its temporary files behind.
    for (const std::string& left : {savePath() + ".tmp-Xy12Zw", home + "/Library/DeviceIdentifier.tmp-aaaaaa"})
        std::ofstream(left) << "";
    GameProcess game;
    ASSERT_TRUE(game.start(headless(kFramesToMenu + 3), dir + "/log.txt"));
    ASSERT_TRUE(game.wait(runSeconds(kFramesToMenu + 3))) << "start-up blocked";
    EXPECT_EQ(game.exitCode(), 0) << game.log();
    const std::string log = game.log();
    EXPECT_NE(log.find("it is not a regular file"), std::string::npos) << log;
    EXPECT_NE(log.find("progress is not being saved"), std::string::npos) << log;
    EXPECT_NE(log.find("Loading finished"), std::string::npos) << "the game runs on";
    struct stat info {};
    // lstat, not stat, so the check sees the entry itself and finds it still a FIFO, not replaced
    // by a regular file.
    ASSERT_EQ(::lstat(savePath().c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_FALSE(fileExists(savePath() + ".tmp-Xy12Zw"));
    EXPECT_FALSE(fileExists(home + "/Library/DeviceIdentifier.tmp-aaaaaa"));
    // Only the leftover in Documents counts here; the one in Library is checked by its absence
    // above.
    EXPECT_NE(log.find("removed 1 unfinished temporary file(s) in " + home + "/Documents"), std::string::npos);
}

TEST(Startup, BadCommandLineExitsWithUsage) {
    GameProcess game;
    const std::string log = std::string(TEST_BINARY_DIR) + "/e2e_usage.txt";
    // "zero" is not a number of frames; exit code 2 goes with the usage text.
    ASSERT_TRUE(game.start({"--frames", "zero"}, log));
    ASSERT_TRUE(game.wait(kQuitSeconds));
    EXPECT_EQ(game.exitCode(), 2);
    EXPECT_NE(game.log().find("usage"), std::string::npos) << game.log();

    // A path that does not exist, a device and a directory must each be refused as the input
    // script, each with exit code 2.
    for (const char* script : {"/no/such/script.txt", "/dev/zero", "/"}) {
        GameProcess refused;
        ASSERT_TRUE(refused.start({"--headless", "--frames", "3", "--input", script}, log));
        ASSERT_TRUE(refused.wait(kQuitSeconds)) << script;
        EXPECT_EQ(refused.exitCode(), 2) << script;
        EXPECT_NE(refused.log().find(std::string("--input: ")), std::string::npos) << refused.log();
    }
}

}  // namespace
}  // namespace vexmoratest
