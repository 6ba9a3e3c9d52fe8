// Morvane in a real window on a desktop with a window manager (skipped only where no X server can
// be had): maximised and restored, the game goes on at the title; minimised, it pauses (it draws
// nothing and uses next to no processor) and resumes drawing when it comes back; its close still
// ends it cleanly.
#include "ScriptedPlayer.h"
#include "platform/tests/ManagedDesktop.h"

namespace glimward::e2e {
namespace {

using desktoptest::Rgb;
using desktoptest::waitUntil;

// Points of the 960 x 640 window on the title's backdrop.
const int kSamplePoints[][2] = {{30, 30}, {480, 120}, {900, 600}};

class WindowStatesTest : public ScriptedPlayer {};

struct Seen {
    bool found = false;
    bool title = false;
    bool goesOnAfterMaximised = false;
    double minimisedShare = -1;  // of a core, while minimised
    bool drawnAgain = false;
};

// What a player does with the window once the title is up; every step waits a bounded time.
Seen playWithTheWindow(const desktoptest::ManagedDesktop& desktop, int pid) {
    Seen seen;
    desktoptest::ManagedWindow window(desktop);
    seen.found = waitUntil([&] { return window.find("Morvane"); }, 10);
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
        20);
    if (!seen.title) return seen;

    window.maximise();
    waitUntil([&] { return window.size()[0] == 1280; }, 5);
    window.restore();
    waitUntil([&] { return window.size()[0] == 960; }, 5);
    seen.goesOnAfterMaximised = waitUntil([&] { return look() == title; }, 10);

    window.minimise();
    if (waitUntil([&] { return window.minimised(); }, 5)) {
        // The game takes the minimise at its next frame; then only its rest is measured.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const double before = platform::cpuSecondsSoFar(pid);
        const double kSeconds = 2;
        std::this_thread::sleep_for(std::chrono::duration<double>(kSeconds));
        const double after = platform::cpuSecondsSoFar(pid);
        if (before >= 0 && after >= 0) seen.minimisedShare = (after - before) / kSeconds;
    }
    window.bringBack();
    seen.drawnAgain = waitUntil([&] { return look() == title; }, 10);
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
    auto poll = [&](int pid, double) {
        std::error_code ignored;
        if (played || fs::file_size(shot, ignored) == 0 || ignored) return;
        played = true;
        seen = playWithTheWindow(desktop, pid);
    };
    setenv("DISPLAY", desktop.name().c_str(), 1);
    unsetenv("SDL_VIDEODRIVER");
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    const fs::path logFile = dir_ / "window.log";
    const platform::ChildRun run = platform::runChild(args, logFile.string(), poll, 180);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::ifstream in(logFile);
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    ASSERT_TRUE(played) << "the title never came\n" << log;
    ASSERT_TRUE(seen.found && seen.title) << log;
    EXPECT_TRUE(seen.goesOnAfterMaximised) << log;
    EXPECT_GE(seen.minimisedShare, 0) << log;
    EXPECT_LT(seen.minimisedShare, 0.05) << "share of a core used while minimised\n" << log;
    EXPECT_TRUE(seen.drawnAgain) << log;
    EXPECT_EQ(run.status, 0) << log;
}

}  // namespace
}  // namespace glimward::e2e
