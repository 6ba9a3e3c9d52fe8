// Morvane in a real window on a desktop with a window manager (skipped only where no X server can
// be had): maximised and restored, the game goes on at the title; minimised, it pauses (it draws no
// frame, by its own count in its log, and leaves the processor mostly idle) and resumes drawing when
// it comes back; its close still ends it cleanly. Every wait allows for a sanitizer build on a
// loaded machine: each returns as soon as what it waits for has happened.
#include "ScriptedPlayer.h"
#include "platform/tests/MinimisedRun.h"

namespace glimward::e2e {
namespace {

using desktoptest::Rgb;
using desktoptest::waitUntil;

// Points of the 960 x 640 window on the title's backdrop.
const int kSamplePoints[][2] = {{30, 30}, {480, 120}, {900, 600}};

// Caps of the waits for the window manager and for the game's frames.
constexpr double kWindowWait = 60, kTitleWait = 120;
// Minimised, the game draws nothing; what still runs (its loop's wait, the sound mixer) stays well
// under this share of a core in a sanitizer build on a loaded machine, while a loop that spins
// without waiting takes most of one.
constexpr double kMostMinimisedShare = 0.25;

class WindowStatesTest : public ScriptedPlayer {};

struct Seen {
    bool found = false;
    bool title = false;
    bool goesOnAfterMaximised = false;
    desktoptest::ProcessShare minimised;
    bool drawnAgain = false;
};

// What a player does with the window once the title is up; every step waits a bounded time.
Seen playWithTheWindow(const desktoptest::ManagedDesktop& desktop, int pid, const fs::path& logFile) {
    Seen seen;
    desktoptest::ManagedWindow window(desktop);
    seen.found = waitUntil([&] { return window.find("Morvane"); }, kWindowWait);
    if (!seen.found) return seen;
    auto look = [&] {
        std::vector<Rgb> pixels;
        for (const auto& p : kSamplePoints) pixels.push_back(window.pixel(p[0], p[1]));
        return pixels;
    };
    // The title is up once two looks two seconds apart agree.
    std::vector<Rgb> title;
    seen.title = waitUntil(
        [&] {
            std::vector<Rgb> before = look();
            std::this_thread::sleep_for(std::chrono::seconds(2));
            title = look();
            return title == before && title[0][0] >= 0;
        },
        kTitleWait);
    if (!seen.title) return seen;

    window.maximise();
    waitUntil([&] { return window.size()[0] == 1280; }, kWindowWait);
    window.restore();
    waitUntil([&] { return window.size()[0] == 960; }, kWindowWait);
    seen.goesOnAfterMaximised = waitUntil([&] { return look() == title; }, kTitleWait);

    window.minimise();
    // Once the game has taken the minimise (its log says so), only its rest is measured.
    if (waitUntil([&] { return window.minimised(); }, kWindowWait) &&
        waitUntil([&] { return !desktoptest::lifecycleMovesIn(logFile).empty(); }, kTitleWait))
        seen.minimised = desktoptest::measureShare(pid, 2);
    window.bringBack();
    seen.drawnAgain = waitUntil([&] { return look() == title; }, kTitleWait);
    window.close();
    return seen;
}

TEST_F(WindowStatesTest, MaximisedAndRestoredTheGameGoesOnAndMinimisedItPausesAndResumes) {
    desktoptest::ManagedDesktop desktop;
    std::string error;
    if (!desktop.startServer(1280, 800, error)) GTEST_SKIP() << error << ": no X server can be had";
    ASSERT_TRUE(desktop.startWindowManager(error)) << error;

    const fs::path shot = shotFile("window", "title");
    const std::vector<std::string> args{GLIMWARD_BINARY, "--seed", std::to_string(kSeed), "--home", home().string(),
                                        "--frames", "100000", "--screenshot-at=240:" + shot.string()};
    Seen seen;
    bool played = false;
    const fs::path logFile = dir_ / "window.log";
    auto poll = [&](int pid, double) {
        std::error_code ignored;
        if (played || fs::file_size(shot, ignored) == 0 || ignored) return;
        played = true;
        seen = playWithTheWindow(desktop, pid, logFile);
    };
    setenv("DISPLAY", desktop.name().c_str(), 1);
    setenv(kSessionBusVariable, kNoSessionBus, 1);
    unsetenv("SDL_VIDEODRIVER");
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    const platform::ChildRun run = platform::runChild(args, logFile.string(), poll, maxSeconds_);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::ifstream in(logFile);
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    ASSERT_TRUE(played) << "the title never came\n" << log;
    ASSERT_TRUE(seen.found && seen.title) << log;
    EXPECT_TRUE(seen.goesOnAfterMaximised) << log;
    // No frame is drawn from the move to the background to the return from it.
    const std::vector<desktoptest::LifecycleMove> moves = desktoptest::lifecycleMoves(log);
    ASSERT_GE(moves.size(), 2u) << "the game never heard of the minimise and the return\n" << log;
    std::printf("minimised: %lld frames drawn before, %lld after; %.3f of a core\n", moves[0].frames, moves[1].frames,
                seen.minimised.cores);
    EXPECT_EQ(desktoptest::framesDrawnAway(moves), 0) << "frames drawn while minimised\n" << log;
    EXPECT_GE(seen.minimised.cores, 0) << log;
    EXPECT_LT(seen.minimised.cores, kMostMinimisedShare)
        << "share of a core used while minimised: " << desktoptest::busiestThreads(seen.minimised) << "\n" << log;
    EXPECT_TRUE(seen.drawnAgain) << log;
    EXPECT_EQ(run.status, 0) << log;
}

}  // namespace
}  // namespace glimward::e2e
