// Level 1 of the arcade played on the real binary, reached from the main menu: its countdown,
// memorise and entry phases on screen, the answer read off the memorise phase and entered to
// completion with the best time saved and the end-of-level popup up, and a run without input
// that ends in failure.
#include "GameProcess.h"

#include "BoardLayout.h"
#include "CCAutoreleasePool.h"
#include "LevelDefinition.h"
#include "PlatformBridge.h"
#include "platform/Image.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <utility>
#include <vector>

namespace vexmoratest {
namespace {

// View points (top-left origin) of the phone layout, 320 x 480 points on a 640 x 960 picture.
// Scene changes fade for half a second; the first level ever played shows two tutorial pages,
// each with its Next button after a second.
const char kToLevel[] = R"(# the game-service prompt of a fresh install: NO
30 down 113 300
31 up 113 300
# arcade, then level 1 of area 1
45 down 140 132
46 up 140 132
90 down 92 110
91 up 92 110
# the two tutorial pages
200 down 160 395
201 up 160 395
290 down 160 395
291 up 160 395
)";

// The countdown ends about frame 447: the signs are up before it, the target lit after it.
constexpr int kCountdownFrame = 330;
constexpr int kMemoriseFrame = 470;
constexpr int kStartFrame = 480;
constexpr int kFirstAnswerFrame = 495;
constexpr int kEntryFrame = 540;
constexpr int kCheckFrame = 545;
constexpr int kLastFrame = 620;
const char kStartButton[] = "270 390";
constexpr float kScale = 2;  // picture pixels per point
constexpr float kWinHeight = 480;

class PlayLevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::string(TEST_BINARY_DIR) + "/e2e_play_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").c_str());
        home = dir + "/home";
        engine::CCPoolManager::sharedPoolManager()->push();
        layout = BoardLayout(3, engine::CCSize(320, kWinHeight), 1);
    }
    void TearDown() override { engine::CCPoolManager::purgePoolManager(); }

    // Runs the game from a fresh home for `frames` frames with `script`; returns its log. The last
    // frame is pictured as `name`, and each earlier frame given as its own picture (the run's frames
    // count from 0, so --frames N ends on frame N - 1).
    std::string play(const std::string& name, const std::string& script, int frames,
                     const std::vector<std::pair<int, std::string>>& earlier = {}) {
        std::system(("rm -rf '" + home + "'").c_str());
        const std::string scriptPath = dir + "/" + name + ".txt";
        std::ofstream(scriptPath) << script;
        std::vector<std::string> args = {"--headless", "--fixed-step", "--seed", "11", "--home", home, "--frames",
                                         std::to_string(frames), "--screenshot", shot(name), "--input", scriptPath};
        for (const auto& picture : earlier)
            args.insert(args.end(), {"--screenshot-at", std::to_string(picture.first - 1) + ":" + shot(picture.second)});
        GameProcess game;
        EXPECT_TRUE(game.start(args, dir + "/" + name + ".log"));
        EXPECT_TRUE(game.wait(runSeconds(frames))) << name;
        EXPECT_EQ(game.exitCode(), 0) << game.log();
        return game.log();
    }
    std::string shot(const std::string& name) const { return dir + "/" + name + ".png"; }

    // The centre of a cell in view points.
    engine::CCPoint cellCentre(int index) const {
        const engine::CCPoint origin = layout.cellOrigin(index % 3, index / 3);
        const float half = layout.getCellSize() / 2;
        return engine::CCPoint(origin.x + half, kWinHeight - (origin.y - half));
    }
    const std::uint8_t* pixelAt(const platform::Image& image, engine::CCPoint view) const {
        return image.pixel(static_cast<int>(view.x * kScale), static_cast<int>(view.y * kScale));
    }
    // A lit cell shines red, yellow or another bright colour; a dark one is deep blue.
    bool cellLit(const platform::Image& image, int index) const {
        engine::CCPoint at = cellCentre(index);
        at.y += layout.getCellSize() / 4;
        return pixelAt(image, at)[0] > 150;
    }

    std::string dir, home;
    BoardLayout layout;
};

TEST_F(PlayLevelTest, LevelOneIsPlayedToCompletionWithTheAnswerShownWhileMemorising) {
    play("memorise", kToLevel, kMemoriseFrame, {{kCountdownFrame, "countdown"}});
    platform::Image countdown, memorise;
    ASSERT_TRUE(countdown.loadPng(shot("countdown")));
    ASSERT_TRUE(memorise.loadPng(shot("memorise")));

    // The board is dark while counting down (the sign covers the middle cell); the same fixed seed
    // gives the same target each run.
    std::string answer;
    for (int i = 0; i < 9; ++i) {
        if (i != 4)
            EXPECT_FALSE(cellLit(countdown, i)) << i;
        answer += cellLit(memorise, i) ? '1' : '0';
    }
    ASSERT_NE(answer, std::string(9, '0')) << "the target is lit while memorising";
    // The sign "3" in the middle of the board, white.
    const std::uint8_t* sign = pixelAt(countdown, engine::CCPoint(160, 180));
    EXPECT_GT(sign[0] + sign[1] + sign[2], 600) << "the countdown sign";
    // The HUD: the green start button and the full time bar's yellow stripes.
    const std::uint8_t* start = pixelAt(memorise, engine::CCPoint(250, 390));
    EXPECT_GT(start[1], start[0] + 40) << "the green start button";
    const std::uint8_t* bar = pixelAt(countdown, engine::CCPoint(30, 338));
    EXPECT_GT(bar[0], 180) << "the time bar";
    EXPECT_GT(bar[1], 120) << "the time bar";

    std::string script = kToLevel;
    script += std::to_string(kStartFrame) + " down " + kStartButton + "\n";
    script += std::to_string(kStartFrame + 1) + " up " + kStartButton + "\n";
    int frame = kFirstAnswerFrame;
    for (int i = 0; i < 9; ++i) {
        if (answer[i] == '0')
            continue;
        const engine::CCPoint at = cellCentre(i);
        char line[64];
        std::snprintf(line, sizeof line, "%d down %.0f %.0f\n%d up %.0f %.0f\n", frame, at.x, at.y, frame + 1, at.x,
                      at.y);
        script += line;
        frame += 4;
    }
    ASSERT_LT(frame, kEntryFrame);
    script += std::to_string(kCheckFrame) + " down " + kStartButton + "\n";
    script += std::to_string(kCheckFrame + 1) + " up " + kStartButton + "\n";
    const std::string log = play("complete", script, kLastFrame, {{kEntryFrame, "entry"}});
    platform::Image entry;
    ASSERT_TRUE(entry.loadPng(shot("entry")));
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(cellLit(entry, i), answer[i] == '1') << "entered cell " << i;
    const std::uint8_t* check = pixelAt(entry, engine::CCPoint(250, 390));
    EXPECT_GT(check[0], check[2] + 80) << "the orange check button";

    EXPECT_NE(log.find("Correct!"), std::string::npos) << log;
    const std::size_t result = log.find("Level 1001 of mode 1 complete in ");
    ASSERT_NE(result, std::string::npos) << log;
    const float time = std::strtof(log.c_str() + result + std::string("Level 1001 of mode 1 complete in ").size(), nullptr);
    EXPECT_GT(time, 0.5f);
    EXPECT_LT(time, 2.5f);
    // The end-of-level popup is up: its backdrop and panel cover the lit cells.
    platform::Image complete;
    ASSERT_TRUE(complete.loadPng(shot("complete")));
    for (int i = 0; i < 9; ++i)
        if (answer[i] == '1')
            EXPECT_FALSE(cellLit(complete, i)) << "covered cell " << i;

    // The run ends by saving: the best time as shown, under the level's key.
    setenv("VEXMORA_HOME", home.c_str(), 1);
    const std::string saved = readEncryptedFile("CCGameManager.dat");
    const std::size_t key = saved.find("<key>1001_01</key>");
    ASSERT_NE(key, std::string::npos) << saved;
    char shown[32];
    std::snprintf(shown, sizeof shown, "%.2f", time);
    EXPECT_NE(saved.find(std::string("<string>") + shown + "</string>", key), std::string::npos) << saved;
    EXPECT_NE(saved.find("<key>highest_01</key>"), std::string::npos) << saved;
    // Well within a quarter of the allowance: three stars.
    EXPECT_LT(time, 0.25f * LevelDefinition::definitionForLevel(1001, 1)->getTime());
}

TEST_F(PlayLevelTest, WithoutInputLevelOneFailsWhenItsTimeRunsOut) {
    const float allowance = LevelDefinition::definitionForLevel(1001, 1)->getTime();
    const int frames = 450 + static_cast<int>(allowance * 60) + 60;
    const std::string log = play("timeout", kToLevel, frames);
    EXPECT_NE(log.find("Level 1001 of mode 1 failed: time is up"), std::string::npos) << log;
    EXPECT_EQ(log.find("Correct!"), std::string::npos);
    setenv("VEXMORA_HOME", home.c_str(), 1);
    const std::string saved = readEncryptedFile("CCGameManager.dat");
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(saved.find("<key>1001_01</key>"), std::string::npos) << "no best time for a failure";
}

}  // namespace
}  // namespace vexmoratest
