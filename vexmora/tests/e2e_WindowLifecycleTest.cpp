// Vexmora in a real window on a desktop with a window manager (skipped only where no X server can be
// had): minimised, the game draws no frame and sleeps until its window comes back, then draws again;
// maximised and restored it goes on; its close still ends it cleanly.
#include "GameProcess.h"

#include "platform/ChildProcess.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

// Last: X11's macros would rename parts of the test framework.
#include "platform/tests/MinimisedRun.h"

namespace vexmoratest {
namespace {

using desktoptest::framesDrawnAway;
using desktoptest::lifecycleMoves;
using desktoptest::Rgb;
using desktoptest::waitUntil;

// Points of the window (533 x 800 or a little less under the frame) on the main menu's backdrop.
const int kSamplePoints[][2] = {{20, 20}, {260, 150}, {500, 700}};

// Waits for the window manager and the X server, which share the machine with the game and the tests.
constexpr double kDesktopSeconds = 60;
// A real window draws in real time on the software GL, through the X server.
constexpr double kWindowLoadSeconds = 300;
// Past loading (17 frames), the menu scene's fade and the first run's prompt: at full speed animations
// still run then, and on a loaded machine, where a frame may take seconds, each frame's step ends them.
constexpr int kSettledFrame = 30;


TEST(WindowLifecycle, AMinimisedGameSleepsAndDrawsAgainWhenItComesBack) {
    desktoptest::ManagedDesktop desktop;
    std::string error;
    if (!desktop.startServer(1280, 800, error)) GTEST_SKIP() << error << ": no X server can be had";
    ASSERT_TRUE(desktop.startWindowManager(error)) << error;

    const std::string dir = std::string(TEST_BINARY_DIR) + "/e2e-window-lifecycle";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir + "/home");
    GameProcess game;
    const auto started = std::chrono::steady_clock::now();
    std::vector<std::string> environment = desktop.clientEnvironment();
    environment.push_back("SDL_VIDEODRIVER=x11");
    // A picture of a later frame marks when the game has drawn that many.
    const std::string settled = dir + "/frame" + std::to_string(kSettledFrame) + ".png";
    ASSERT_TRUE(game.start({"--home", dir + "/home", "--seed", "3", "--screenshot-at",
                            std::to_string(kSettledFrame) + ":" + settled},
                           dir + "/game.log", environment));
    ASSERT_TRUE(game.waitForLog("Loading finished", kWindowLoadSeconds)) << game.log();
    const double loaded = desktoptest::secondsSince(started);
    desktoptest::ManagedWindow window(desktop);
    ASSERT_TRUE(waitUntil([&] { return window.find("Vexmora"); }, kDesktopSeconds)) << game.log();
    ASSERT_TRUE(game.waitForLog("written to " + settled, kWindowLoadSeconds)) << game.log();
    // The menu and the first run's prompt over it are up once, past that frame, two looks two seconds apart agree.
    std::vector<Rgb> menu;
    auto look = [&] {
        std::vector<Rgb> seen;
        for (const auto& p : kSamplePoints) seen.push_back(window.pixel(p[0], p[1]));
        return seen;
    };
    ASSERT_TRUE(waitUntil(
        [&] {
            std::vector<Rgb> before = look();
            std::this_thread::sleep_for(std::chrono::seconds(2));
            menu = look();
            return menu == before && menu[0][0] >= 0;
        },
        kWindowLoadSeconds))
        << game.log();
    std::printf("[ timing ] loaded after %.1f s, the menu still after %.1f s\n", loaded,
                desktoptest::secondsSince(started));

    auto describe = [&] {
        std::string text = "window " + std::to_string(window.size()[0]) + "x" + std::to_string(window.size()[1]);
        const std::vector<Rgb> now = look();
        for (std::size_t i = 0; i < now.size(); ++i)
            for (int c = 0; c < 3; ++c) text += " " + std::to_string(now[i][c]) + "/" + std::to_string(menu[i][c]);
        return text + "\n";
    };
    // Asks the window manager to move the window away or back; true once the game has logged the move,
    // which it takes at its next frame.
    auto move = [&](bool away, const std::function<void()>& ask) {
        const std::size_t before = lifecycleMoves(game.log()).size();
        ask();
        return waitUntil(
            [&] {
                const std::vector<desktoptest::LifecycleMove> moves = lifecycleMoves(game.log());
                return moves.size() > before && moves.back().away == away;
            },
            kDesktopSeconds);
    };
    ASSERT_TRUE(move(true, [&] { window.minimise(); })) << game.log();
    EXPECT_TRUE(window.minimised());
    // It sleeps: its threads wake now and then (the sound device's mixer, the music's streamer, the
    // event wait) for about a fiftieth of a core under the sanitizers; one that goes on drawing, even
    // at a paused director's four frames a second, uses a quarter or more. The frames drawn are the
    // exact check; this bound is loose, for a loaded machine.
    const desktoptest::ProcessShare minimised = desktoptest::measureShare(game.pid(), 3);
    ASSERT_FALSE(minimised.threads.empty());
    EXPECT_LT(minimised.cores, 0.25) << "share of a core used while minimised, by thread: "
                                     << desktoptest::busiestThreads(minimised, minimised.threads.size());

    ASSERT_TRUE(move(false, [&] { window.bringBack(); })) << game.log();
    EXPECT_EQ(framesDrawnAway(lifecycleMoves(game.log())), 0) << "frames drawn while minimised\n" << game.log();
    const long long cameBackAt = lifecycleMoves(game.log()).back().frames;
    EXPECT_TRUE(waitUntil([&] { return look() == menu; }, kDesktopSeconds))
        << "the menu is drawn again: " << describe() << game.log();

    // Leaving maximised is no return to the foreground: the game goes on drawing the same menu.
    window.maximise();
    ASSERT_TRUE(waitUntil([&] { return window.size()[0] == 1280; }, kDesktopSeconds));
    window.restore();
    ASSERT_TRUE(waitUntil([&] { return window.size()[0] < 1280; }, kDesktopSeconds));
    EXPECT_TRUE(waitUntil([&] { return look() == menu; }, kDesktopSeconds)) << describe() << game.log();

    // The frames at the next minimise show that the game drew after it came back, whatever the window showed.
    ASSERT_TRUE(move(true, [&] { window.minimise(); })) << game.log();
    EXPECT_GT(lifecycleMoves(game.log()).back().frames, cameBackAt) << "no frame drawn since it came back\n"
                                                                     << game.log();
    ASSERT_TRUE(move(false, [&] { window.bringBack(); })) << game.log();
    EXPECT_EQ(framesDrawnAway(lifecycleMoves(game.log())), 0) << "frames drawn while minimised\n" << game.log();

    window.close();
    ASSERT_TRUE(game.wait(kQuitSeconds)) << game.log();
    EXPECT_EQ(game.exitCode(), 0) << game.log();
}

}  // namespace
}  // namespace vexmoratest
