// Morvane started as a player starts it, headless, each run with a home of its own.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/FileIO.h"
#include "platform/Image.h"

namespace {

namespace fs = std::filesystem;

struct GameRun {
    int exitCode = -1;
    std::string log;
};

// The game with `args`, its output kept; killed (exit code -1) when it runs past `seconds`.
GameRun runGame(const std::vector<std::string>& args, const fs::path& logFile, double seconds = 120) {
    std::vector<char*> argv{const_cast<char*>(GLIMWARD_BINARY)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int fd = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
            close(fd);
        }
        // The system libraries' leaks at exit are no concern of these checks.
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        execv(GLIMWARD_BINARY, argv.data());
        _exit(127);
    }
    GameRun run;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) != pid) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
        // Paced frames, as a player's run: 300 of them last five seconds, past the start-up.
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

}  // namespace
