// A whole session on the real binary: the main menu from a fresh home, the first-run game-service
// prompt, every mode's button, the quit prompt, and a second start that finds what was saved.
#include "GameProcess.h"

#include "platform/Image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sys/stat.h>

namespace vexmoratest {
namespace {

// View points (top-left origin) of the phone layout. Scene changes fade for half a second (30 frames).
const char kSession[] = R"(# the game-service prompt of a fresh install: NO
30 down 113 300
31 up 113 300
# arcade: its level select; level 2 is locked (its alert, then OK); the back arrow
45 down 140 132
46 up 140 132
90 down 160 110
91 up 160 110
110 down 160 290
111 up 160 290
130 down 25 22
131 up 25 22
# colour: the colour select, then three colours; level 3 of that mode is locked: the back key
# closes its alert, then leaves the level select, then the colour select
175 down 140 178
176 up 140 178
220 down 230 160
221 up 230 160
265 down 228 110
266 up 228 110
285 key back
330 key back
375 key back
# challenge (locked: its alert, then OK)
420 down 140 224
421 up 140 224
445 down 160 290
446 up 160 290
# bonus: its pages wait for the rating, so a level gives nothing; the back arrow
460 down 140 270
461 up 140 270
505 down 92 110
506 up 92 110
520 down 25 22
521 up 25 22
# achievements, more games and options: each panel slides in and the back key closes it alone
570 down 30 410
571 up 30 410
605 key back
645 down 277 433
646 up 277 433
680 key back
720 down 140 316
721 up 140 316
755 key back
# back key: the quit prompt, then Yes
795 key back
825 down 220 280
826 up 220 280
)";

// Arcade from the main menu, then level 1 of area 1.
const char kArcadeLevelOne[] = R"(30 down 113 300
31 up 113 300
45 down 140 132
46 up 140 132
90 down 92 110
91 up 92 110
)";

bool fileExists(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

class MainMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder per test: ctest runs the cases side by side.
        dir = std::string(TEST_BINARY_DIR) + "/e2e_menu_" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").c_str());
        home = dir + "/home";
    }
    std::vector<std::string> args(int frames, const std::string& shot) {
        return {"--headless", "--fixed-step", "--seed", "11", "--home", home, "--frames", std::to_string(frames),
                "--screenshot", shot};
    }
    std::string dir, home;
};

TEST_F(MainMenuTest, EveryButtonAnswersAndTheQuitPromptSavesAndEnds) {
    const std::string script = dir + "/session.txt";
    std::ofstream(script) << kSession;
    std::vector<std::string> session = args(950, dir + "/end.png");
    session.insert(session.end(), {"--input", script});
    GameProcess game;
    ASSERT_TRUE(game.start(session, dir + "/session.log"));
    ASSERT_TRUE(game.wait(runSeconds(950)));
    const std::string log = game.log();
    ASSERT_EQ(game.exitCode(), 0) << log;

    EXPECT_EQ(log.find("screen is not built yet"), std::string::npos);
    // The arcade's level 2 and the three-colour mode's level 3 were touched on their level selects.
    EXPECT_NE(log.find("Touched: 1002"), std::string::npos);
    EXPECT_NE(log.find("Touched: 1003"), std::string::npos) << "colour select -> three colours";
    EXPECT_EQ(log.find("Touched: 1001"), std::string::npos) << "the bonus pages are locked until rated";
    EXPECT_EQ(log.find("could not be set up"), std::string::npos);
    EXPECT_TRUE(fileExists(home + "/Documents/CCGameManager.dat"));
    EXPECT_EQ(log.find("EAGLView: screenshot written"), std::string::npos)
        << "the quit prompt ended the game before the frame limit";
}

TEST_F(MainMenuTest, ArcadeOpensItsLevelSelectWhoseFirstLevelStartsPlay) {
    const std::string script = dir + "/arcade.txt";
    std::ofstream(script) << kArcadeLevelOne;
    std::vector<std::string> run = args(160, dir + "/play.png");
    run.insert(run.end(), {"--input", script});
    GameProcess game;
    ASSERT_TRUE(game.start(run, dir + "/arcade.log"));
    ASSERT_TRUE(game.wait(runSeconds(160)));
    const std::string log = game.log();
    ASSERT_EQ(game.exitCode(), 0) << log;
    EXPECT_NE(log.find("Touched: 1001"), std::string::npos) << log;
    EXPECT_EQ(log.find("could not be set up"), std::string::npos) << log;
    EXPECT_NE(log.find("EAGLView: screenshot written"), std::string::npos) << "the play scene kept running";
}

TEST_F(MainMenuTest, SecondStartSkipsTheFirstRunPrompt) {
    const std::string first = dir + "/first.png", second = dir + "/second.png";
    for (const std::string& shot : {first, second}) {
        GameProcess game;
        ASSERT_TRUE(game.start(args(60, shot), shot + ".log"));
        ASSERT_TRUE(game.wait(runSeconds(60)));
        ASSERT_EQ(game.exitCode(), 0) << game.log();
    }
    // The first run's prompt dims the whole screen; the second run shows the bright menu.
    platform::Image dimmed, bright;
    ASSERT_TRUE(dimmed.loadPng(first));
    ASSERT_TRUE(bright.loadPng(second));
    const std::uint8_t* arcadeDimmed = dimmed.pixel(460, 264);
    const std::uint8_t* arcadeBright = bright.pixel(460, 264);
    EXPECT_GT(arcadeBright[1], arcadeDimmed[1] + 30) << "the arcade button's green";
}

TEST_F(MainMenuTest, TheBackKeyClosesOnlyThePromptOnTop) {
    // The first back closes the first-run prompt alone; the next opens the quit prompt, the third
    // cancels it, and the game goes on.
    const std::string script = dir + "/back.txt";
    std::ofstream(script) << "30 key back\n70 key back\n110 key back\n";
    const std::string afterPrompt = dir + "/after-prompt.png", quitUp = dir + "/quit-up.png",
                      afterQuit = dir + "/after-quit.png";
    std::vector<std::string> session = args(150, dir + "/end.png");
    session.insert(session.end(), {"--input", script, "--screenshot-at", "60:" + afterPrompt, "--screenshot-at",
                                   "100:" + quitUp, "--screenshot-at", "140:" + afterQuit});
    GameProcess game;
    ASSERT_TRUE(game.start(session, dir + "/back.log"));
    ASSERT_TRUE(game.wait(runSeconds(150)));
    ASSERT_EQ(game.exitCode(), 0) << game.log();
    EXPECT_NE(game.log().find("EAGLView: screenshot written"), std::string::npos) << "the game ran to its last frame";

    // The arcade button's green, bright with no popup up and dimmed under one.
    struct Shot {
        const std::string& file;
        bool dimmed;
    };
    for (const Shot& shot : {Shot{afterPrompt, false}, Shot{quitUp, true}, Shot{afterQuit, false}}) {
        platform::Image image;
        ASSERT_TRUE(image.loadPng(shot.file)) << shot.file;
        const float scale = image.width / 320.0f;
        const std::uint8_t green = image.pixel(static_cast<int>(230 * scale), static_cast<int>(132 * scale))[1];
        if (shot.dimmed)
            EXPECT_LT(green, 120) << shot.file;
        else
            EXPECT_GT(green, 150) << shot.file;
    }
}

TEST_F(MainMenuTest, TrophyAndMoreGamesButtonsOpenTheirPanels) {
    // After the first-run prompt's NO, one button; the panel is up when the picture is taken.
    struct Case { const char* name; const char* press; int x, y; std::uint8_t r, g, b; };
    const Case cases[] = {
        // The achievements list's first two rows: brown, then light brown.
        {"achievements", "45 down 30 410\n46 up 30 410\n", 295, 130, 161, 88, 44},
        {"achievements", "45 down 30 410\n46 up 30 410\n", 295, 208, 194, 114, 62},
        // The more-games list panel in the main menu's blue (no promotion pictures: an empty list).
        {"moregames", "45 down 277 433\n46 up 277 433\n", 160, 370, 0, 60, 90},
    };
    for (const Case& c : cases) {
        const std::string run = dir + "/" + c.name + std::to_string(c.y);
        const std::string script = run + ".txt", shot = run + ".png";
        std::ofstream(script) << "30 down 113 300\n31 up 113 300\n" << c.press;
        std::vector<std::string> session = args(100, shot);
        session.insert(session.end(), {"--input", script});
        GameProcess game;
        ASSERT_TRUE(game.start(session, run + ".log"));
        ASSERT_TRUE(game.wait(runSeconds(100)));
        ASSERT_EQ(game.exitCode(), 0) << game.log();
        platform::Image image;
        ASSERT_TRUE(image.loadPng(shot));
        const float scale = image.width / 320.0f;
        const std::uint8_t* p = image.pixel(static_cast<int>(c.x * scale), static_cast<int>(c.y * scale));
        EXPECT_NEAR(p[0], c.r, 12) << c.name;
        EXPECT_NEAR(p[1], c.g, 12) << c.name;
        EXPECT_NEAR(p[2], c.b, 12) << c.name;
        if (std::string(c.name) == "moregames") {
            std::ifstream analytics(home + "/Library/analytics.log");
            const std::string events((std::istreambuf_iterator<char>(analytics)), std::istreambuf_iterator<char>());
            EXPECT_NE(events.find("event MoreGames"), std::string::npos);
        }
        std::system(("rm -rf '" + home + "'").c_str());
    }
}

}  // namespace
}  // namespace vexmoratest
