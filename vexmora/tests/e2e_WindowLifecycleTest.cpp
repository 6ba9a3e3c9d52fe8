// Vexmora in a real window on a desktop with a window manager (skipped only where no X server can be
// had): minimised, the game sleeps until its window comes back, then draws again; maximised and
// restored it goes on; its close still ends it cleanly.
#include "GameProcess.h"

#include "platform/ChildProcess.h"

#include <gtest/gtest.h>

#include <filesystem>

// Last: X11's macros would rename parts of the test framework.
#include "platform/tests/ManagedDesktop.h"

namespace vexmoratest {
namespace {

using desktoptest::Rgb;
using desktoptest::waitUntil;

// Points of the window (533 x 800 or a little less under the frame) on the main menu's backdrop.
const int kSamplePoints[][2] = {{20, 20}, {260, 150}, {500, 700}};

TEST(WindowLifecycle, AMinimisedGameSleepsAndDrawsAgainWhenItComesBack) {
    desktoptest::ManagedDesktop desktop;
    std::string error;
    if (!desktop.startServer(1280, 800, error)) GTEST_SKIP() << error << ": no X server can be had";
    ASSERT_TRUE(desktop.startWindowManager(error)) << error;

    const std::string dir = std::string(TEST_BINARY_DIR) + "/e2e-window-lifecycle";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir + "/home");
    GameProcess game;
    ASSERT_TRUE(game.start({"--home", dir + "/home", "--seed", "3"}, dir + "/game.log",
                           {"DISPLAY=" + desktop.name(), "SDL_VIDEODRIVER=x11"}));
    ASSERT_TRUE(game.waitForLog("Loading finished", 120)) << game.log();
    desktoptest::ManagedWindow window(desktop);
    ASSERT_TRUE(waitUntil([&] { return window.find("Vexmora"); }, 10)) << game.log();
    // The menu and the first run's prompt over it are up once two looks two seconds apart agree.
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
        20))
        << game.log();

    auto describe = [&] {
        std::string text = "window " + std::to_string(window.size()[0]) + "x" + std::to_string(window.size()[1]);
        const std::vector<Rgb> now = look();
        for (std::size_t i = 0; i < now.size(); ++i)
            for (int c = 0; c < 3; ++c) text += " " + std::to_string(now[i][c]) + "/" + std::to_string(menu[i][c]);
        return text + "\n";
    };
    window.minimise();
    ASSERT_TRUE(waitUntil([&] { return window.minimised(); }, 5));
    // The game takes the minimise at its next frame; then only its sleep is measured.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const double cpuBefore = platform::cpuSecondsSoFar(game.pid());
    const double kSeconds = 3;
    std::this_thread::sleep_for(std::chrono::duration<double>(kSeconds));
    const double cpuAfter = platform::cpuSecondsSoFar(game.pid());
    ASSERT_GE(cpuBefore, 0);
    EXPECT_LT((cpuAfter - cpuBefore) / kSeconds, 0.05) << "share of a core used while minimised";

    window.bringBack();
    EXPECT_TRUE(waitUntil([&] { return look() == menu; }, 10)) << "the menu is drawn again: " << describe() << game.log();

    // Leaving maximised is no return to the foreground: the game goes on drawing the same menu.
    window.maximise();
    ASSERT_TRUE(waitUntil([&] { return window.size()[0] == 1280; }, 5));
    window.restore();
    ASSERT_TRUE(waitUntil([&] { return window.size()[0] < 1280; }, 5));
    EXPECT_TRUE(waitUntil([&] { return look() == menu; }, 10)) << describe() << game.log();

    window.close();
    ASSERT_TRUE(game.wait(60)) << game.log();
    EXPECT_EQ(game.exitCode(), 0) << game.log();
}

}  // namespace
}  // namespace vexmoratest
