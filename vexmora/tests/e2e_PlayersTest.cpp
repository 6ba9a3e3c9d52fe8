// Scripted players on the real binary, each in its own home: the first level of every mode played to
// completion (the arcade one with a wrong check first, a pause and options changed, then a quit and a
// second start that finds it all kept). Every screen a player passes is written beside its log in the
// build tree as <run>_<screen>.png.
//
// Challenge mode opens after all nine levels of arcade area 1 and the bonus pages after the rating
// prompt (which needs a network interface), too long and too machine-bound for every CI run: those
// players start from fixtures/area1_rated.plist, the save a scripted run of the game made
// (DISABLED_RecordAreaOneAndRatingSave below makes it again), written in through the game's own save code.
#include "GameProcess.h"

#include "BoardLayout.h"
#include "CCAutoreleasePool.h"
#include "ChallengeDefinition.h"
#include "ColorModeDefinition.h"
#include "GameManager.h"
#include "LevelDefinition.h"
#include "PatternModeDefinition.h"
#include "PlatformBridge.h"
#include "TargetPattern.h"
#include "platform/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <sys/stat.h>

namespace vexmoratest {
namespace {

constexpr float kWinWidth = 320, kWinHeight = 480, kScale = 2;  // view points; picture pixels per point
const std::string kFixture = std::string(TEST_SOURCE_DIR) + "/fixtures/area1_rated.plist";

struct Point {
    float x, y;
};

// The pad (768 x 1024 points, one pixel each) shows the phone's screens about the window's centre at
// 1024 / 480 times their size, so each phone point has its twin there.
constexpr float kPadWidth = 768, kPadHeight = 1024, kPadZoom = kPadHeight / kWinHeight;
Point onPad(Point p) {
    return {kPadWidth / 2 + (p.x - kWinWidth / 2) * kPadZoom, kPadHeight / 2 + (p.y - kWinHeight / 2) * kPadZoom};
}

// View points (top-left origin) of the phone layout.
constexpr Point kPromptNo{113, 300}, kArcade{140, 132}, kColor{140, 178}, kChallenge{140, 224}, kBonus{140, 270},
    kOptions{140, 316};
constexpr Point kBackArrow{25, 22}, kQuitYes{220, 280}, kTutorialNext{160, 395}, kRate{160, 265};
constexpr Point kStartCheck{270, 390}, kPause{300, 20}, kPanelClose{160, 30};
constexpr Point kEndMenu{80, 340}, kChallengeTutorialNext{190, 374};
constexpr Point kColorBlindToggle{160, 162}, kMusicKnob{160, 339}, kMusicQuarter{108, 339};
// Level buttons of a 3-column first page.
Point levelButton(int index) { return {92.0f + 68 * (index % 3), 110.0f + 78 * (index / 3)}; }
// The 2-, 3- and 4-colour buttons of the colour select.
Point colorModeButton(int mode) { return mode == 3 ? Point{90, 160} : mode == 4 ? Point{230, 160} : Point{90, 300}; }
// The palette under the board: one light per colour, lowest colour first.
Point paletteButton(int index) { return {45.0f + 50 * index, 390}; }

class Script {
public:
    // Phone points, moved to their pad twins when `pad` is set.
    explicit Script(bool pad = false) : pad(pad) {}
    Script& tap(int frame, Point p) {
        p = at(p);
        char line[80];
        std::snprintf(line, sizeof line, "%d down %.0f %.0f\n%d up %.0f %.0f\n", frame, p.x, p.y, frame + 1, p.x, p.y);
        text += line;
        return *this;
    }
    Script& drag(int frame, Point from, Point to) {
        from = at(from);
        to = at(to);
        char line[120];
        std::snprintf(line, sizeof line, "%d down %.0f %.0f\n%d move %.0f %.0f\n%d move %.0f %.0f\n%d up %.0f %.0f\n",
                      frame, from.x, from.y, frame + 2, (from.x + to.x) / 2, to.y, frame + 4, to.x, to.y, frame + 5,
                      to.x, to.y);
        text += line;
        return *this;
    }
    Script& backKey(int frame) {
        text += std::to_string(frame) + " key back\n";
        return *this;
    }
    std::string text;

private:
    Point at(Point p) const { return pad ? onPad(p) : p; }
    bool pad;
};

struct Shot {
    int frame;
    std::string name;
};

bool fileExists(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class PlayersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder per player: ctest runs them side by side.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        dir = std::string(TEST_BINARY_DIR) + "/e2e_players_" + name;
        std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").c_str());
        home = dir + "/home";
        setenv("VEXMORA_HOME", home.c_str(), 1);
        engine::CCPoolManager::sharedPoolManager()->push();
    }
    void TearDown() override {
        GameManager::purgeSharedState();
        engine::CCPoolManager::purgePoolManager();
    }

    // Plays `script` on the home as it stands for at most `frames` frames, taking `shots`; returns the log.
    std::string run(const std::string& name, const Script& script, int frames, const std::vector<Shot>& shots,
                    const std::string& homeDir = std::string()) {
        const std::string scriptPath = dir + "/" + name + ".txt";
        std::ofstream(scriptPath) << script.text;
        std::vector<std::string> args = {"--headless", "--fixed-step", "--seed", "11", "--home",
                                         homeDir.empty() ? home : homeDir, "--frames", std::to_string(frames),
                                         "--input", scriptPath};
        if (pad)
            args.insert(args.end(), {"--device", "pad"});
        for (const Shot& shot : shots)
            args.push_back("--screenshot-at=" + std::to_string(shot.frame) + ":" + shotPath(name, shot.name));
        GameProcess game;
        EXPECT_TRUE(game.start(args, dir + "/" + name + ".log"));
        EXPECT_TRUE(game.wait(runSeconds(frames))) << name;
        EXPECT_EQ(game.exitCode(), 0) << game.log();
        const std::string log = game.log();
        EXPECT_EQ(log.find("could not be set up"), std::string::npos) << log;
        return log;
    }
    void clearHome() { std::system(("rm -rf '" + home + "'").c_str()); }
    std::string shotPath(const std::string& run, const std::string& shot) const {
        return dir + "/" + run + "_" + shot + ".png";
    }
    const platform::Image& picture(const std::string& run, const std::string& shot) {
        platform::Image& image = pictures[run + "_" + shot];
        if (image.width == 0)
            EXPECT_TRUE(image.loadPng(shotPath(run, shot))) << run << " " << shot;
        return image;
    }
    // RGB of a phone view point (or its pad twin); black when the picture is missing.
    std::array<int, 3> rgb(const std::string& run, const std::string& shot, Point p) {
        const platform::Image& image = picture(run, shot);
        if (image.width == 0)
            return {0, 0, 0};
        const Point at = pad ? onPad(p) : Point{p.x * kScale, p.y * kScale};
        const std::uint8_t* px = image.pixel(static_cast<int>(at.x), static_cast<int>(at.y));
        return {px[0], px[1], px[2]};
    }
    // Mean difference per channel over a box of view points: near 0 for the same screen.
    double difference(const std::string& runA, const std::string& shotA, const std::string& runB,
                      const std::string& shotB, Point topLeft, Point bottomRight) {
        const platform::Image& a = picture(runA, shotA);
        const platform::Image& b = picture(runB, shotB);
        if (a.width == 0 || b.width == 0)
            return 255;
        double total = 0;
        int count = 0;
        for (int y = static_cast<int>(topLeft.y * kScale); y < bottomRight.y * kScale; y += 2)
            for (int x = static_cast<int>(topLeft.x * kScale); x < bottomRight.x * kScale; x += 2) {
                for (int c = 0; c < 3; ++c)
                    total += std::abs(a.pixel(x, y)[c] - b.pixel(x, y)[c]);
                count += 3;
            }
        return total / count;
    }

    static Point cellCentre(int gridSize, int index) {
        const BoardLayout layout(gridSize, engine::CCSize(kWinWidth, kWinHeight), 1);
        const engine::CCPoint origin = layout.cellOrigin(index % gridSize, index / gridSize);
        const float half = layout.getCellSize() / 2;
        return {origin.x + half, kWinHeight - (origin.y - half)};
    }
    // A lit cell glows (red, yellow, green, ...); a dark one is deep blue.
    bool cellLit(const std::string& run, const std::string& shot, int gridSize, int index) {
        Point at = cellCentre(gridSize, index);
        at.y += BoardLayout(gridSize, engine::CCSize(kWinWidth, kWinHeight), 1).getCellSize() / 4;
        const auto c = rgb(run, shot, at);
        return std::max(c[0], c[1]) > 150;
    }
    std::string litCells(const std::string& run, const std::string& shot, int gridSize) {
        std::string cells;
        for (int i = 0; i < gridSize * gridSize; ++i)
            cells += cellLit(run, shot, gridSize, i) ? '1' : '0';
        return cells;
    }
    // Taps every cell whose digit is `digit` (any non-zero one when digit is 0), four frames apart.
    static int enterCells(Script& script, int frame, const std::string& pattern, int gridSize, char digit = 0) {
        for (int i = 0; i < static_cast<int>(pattern.size()); ++i) {
            if (pattern[i] == '0' || (digit && pattern[i] != digit))
                continue;
            script.tap(frame, cellCentre(gridSize, i));
            frame += 4;
        }
        return frame;
    }

    // The level's time from its completion line; -1 when it is missing.
    static float completionTime(const std::string& log, int level, int mode) {
        const std::string line = "Level " + std::to_string(level) + " of mode " + std::to_string(mode) + " complete in ";
        const std::size_t at = log.find(line);
        return at == std::string::npos ? -1.0f : std::strtof(log.c_str() + at + line.size(), nullptr);
    }
    // One star within three quarters of the allowance, two within half, three within a quarter.
    static int expectedStars(float time, float allowance) {
        return (time <= 0.75f * allowance) + (time <= 0.5f * allowance) + (time <= 0.25f * allowance);
    }
    // The end-of-level popup's stars, read off its picture: gold where earned, an outline where not.
    int popupStars(const std::string& run, const std::string& shot) {
        int stars = 0;
        for (Point p : {Point{88, 175}, Point{160, 155}, Point{232, 175}}) {
            const auto c = rgb(run, shot, p);
            stars += c[0] > 200 && c[1] > 170 && c[2] < 120;
        }
        return stars;
    }

    // The save as the game reads it back.
    GameManager* loadSave() {
        GameManager::purgeSharedState();
        GameManager* game = GameManager::sharedState();
        game->setup();
        return game;
    }
    // Starts the home from the recorded save, written through the game's own save code.
    void startFromRecordedSave() {
        const std::string text = readText(kFixture);
        ASSERT_NE(text.find("<key>highest_01</key>"), std::string::npos) << kFixture;
        std::system(("mkdir -p '" + home + "/Documents'").c_str());
        ASSERT_TRUE(writeEncryptedFile(text, GameManager::kSaveFileName));
        GameManager* game = loadSave();
        ASSERT_GT(game->getHighestLevel(1), 1008) << "arcade area 1 is complete";
        ASSERT_TRUE(game->getDidRateGame());
    }

    std::string dir, home;
    std::map<std::string, platform::Image> pictures;
    bool pad = false;  // runs on the pad profile
};

// --- arcade: fresh start, a wrong check, pause, options, quit and a second start ---

// A fresh install: the game-service prompt (NO), arcade, level 1, the two tutorial pages. The
// countdown ends about frame 447.
Script arcadeLevelOneFromFreshStart() {
    Script s;
    s.tap(30, kPromptNo).tap(45, kArcade).tap(90, levelButton(0)).tap(200, kTutorialNext).tap(290, kTutorialNext);
    return s;
}

TEST_F(PlayersTest, ArcadeWithAWrongCheckPauseOptionsQuitAndASecondStartThatKeepsItAll) {
    // Scout: up to the memorise phase, to read the target the same seed will show again.
    std::string log = run("scout", arcadeLevelOneFromFreshStart(), 471,
                          {{29, "prompt"}, {44, "menu"}, {89, "levelselect"}, {199, "tutorial1"}, {289, "tutorial2"},
                           {320, "countdown"}, {470, "memorise"}});
    ASSERT_FALSE(HasFailure());
    EXPECT_NE(log.find("Touched: 1001"), std::string::npos) << log;
    const std::string answer = litCells("scout", "memorise", 3);
    ASSERT_NE(answer.find('1'), std::string::npos) << "the target is lit while memorising";
    EXPECT_EQ(litCells("scout", "countdown", 3).substr(0, 4), "0000") << "dark while counting down";
    const auto sign = rgb("scout", "countdown", {160, 180});
    EXPECT_GT(sign[0] + sign[1] + sign[2], 600) << "the countdown sign";
    // The first run's prompt dims the menu; NO brings it back bright.
    EXPECT_GT(rgb("scout", "menu", {230, 132})[1], rgb("scout", "prompt", {230, 132})[1] + 30);

    // The same session from the same fresh start to the end: one wrong cell checked, put right, a
    // pause, the right check.
    clearHome();
    Script s = arcadeLevelOneFromFreshStart();
    const int wrong = static_cast<int>(answer.find('0'));
    s.tap(480, kStartCheck).tap(495, cellCentre(3, wrong)).tap(505, kStartCheck);
    s.tap(540, cellCentre(3, wrong));
    enterCells(s, 550, answer, 3);
    s.tap(570, kPause).tap(620, kPanelClose).tap(660, kStartCheck);
    // From the popup to the level select, back to the menu, options changed, then quit.
    // The popup's stars have all landed by frame 750.
    s.tap(770, kEndMenu).tap(820, kBackArrow).tap(870, kOptions);
    s.tap(905, kColorBlindToggle).drag(910, kMusicKnob, kMusicQuarter).tap(930, kPanelClose);
    s.backKey(965).tap(995, kQuitYes);
    log = run("play", s, 1150,
              {{504, "wrongentered"}, {560, "penalty"}, {600, "paused"}, {650, "resumed"}, {765, "complete"},
               {810, "levelselect"}, {865, "menu"}, {902, "options"}, {925, "optionschanged"}, {990, "quitprompt"},
               {1149, "framelimit"}});
    ASSERT_FALSE(HasFailure());

    // The wrong check cost a quarter of the time: the bar's end fell back and the level went on.
    const auto barBefore = rgb("play", "wrongentered", {250, 338});
    const auto barAfter = rgb("play", "penalty", {250, 338});
    EXPECT_GT(barBefore[0], 180) << "the full bar's stripes";
    EXPECT_LT(barAfter[0], 150) << "the penalty shortened the bar";
    const std::size_t correct = log.find("Correct!");
    ASSERT_NE(correct, std::string::npos) << log;
    EXPECT_EQ(log.find("Correct!", correct + 1), std::string::npos) << "the wrong check was not taken";
    // Paused: the panel's green close button at the top; resumed: the level's title shows again.
    EXPECT_NE(log.find("PlayLayer: paused"), std::string::npos);
    const auto paused = rgb("play", "paused", {140, 28});
    const auto resumed = rgb("play", "resumed", {140, 28});
    EXPECT_GT(paused[1], paused[0] + 60) << "the pause panel is up";
    EXPECT_GT(paused[1], paused[2] + 60) << "the pause panel is up";
    EXPECT_LT(resumed[1], resumed[2]) << "the panel went away";

    // The time counts from the target's showing (frame ~447) to the check (661) with the penalty, less
    // the 50 paused frames: the pause held the clock.
    const float time = completionTime(log, 1001, 1);
    const float allowance = LevelDefinition::definitionForLevel(1001, 1)->getTime();
    EXPECT_GT(time, allowance / 4 + 1.5f) << log;
    EXPECT_LT(time, allowance / 4 + (661 - 440 - 40) / 60.0f) << log;
    EXPECT_EQ(popupStars("play", "complete"), expectedStars(time, allowance));
    EXPECT_NE(log.find("Color blind mode is now: 1"), std::string::npos) << log;
    EXPECT_GT(difference("play", "options", "play", "optionschanged", {55, 150}, {265, 350}), 2.0)
        << "the toggle and the music slider changed on screen";
    EXPECT_FALSE(fileExists(shotPath("play", "framelimit"))) << "the quit prompt ended the game";

    // The quit saved it all, as the game reads it back.
    {
        GameManager* game = loadSave();
        char shown[16];
        std::snprintf(shown, sizeof shown, "%.2f", time);
        EXPECT_FLOAT_EQ(game->getBestTime(1001, 1), std::strtof(shown, nullptr));
        EXPECT_EQ(game->getHighestLevel(1), 1001);
        EXPECT_EQ(game->getStarsForLevel(1001, 1), popupStars("play", "complete"));
        EXPECT_TRUE(game->getColorBlindMode());
        EXPECT_LT(game->getBGMusicVolume(), 0.4f);
        EXPECT_GT(game->getBGMusicVolume(), 0.1f);
        EXPECT_FALSE(game->getFirstSetup());
    }

    // A second start: no prompt; the options and the level select show what the first session left.
    Script again;
    again.tap(30, kOptions).tap(75, kPanelClose).tap(110, kArcade);
    log = run("again", again, 156, {{25, "menu"}, {70, "options"}, {155, "levelselect"}});
    EXPECT_NE(log.find("Loaded CCGameManager.dat"), std::string::npos) << log;
    EXPECT_LT(difference("again", "menu", "scout", "menu", {0, 0}, {320, 480}), 3.0) << "the menu, not the prompt";
    EXPECT_LT(difference("again", "options", "play", "optionschanged", {55, 150}, {265, 350}), 1.0)
        << "colour-blind mode on and the music at a quarter";
    // Level 1's stars and level 2 open, as after the level; unlike the fresh level select.
    const Point levels[] = {{55, 70}, {265, 140}};
    EXPECT_LT(difference("again", "levelselect", "play", "levelselect", levels[0], levels[1]), 1.0);
    EXPECT_GT(difference("again", "levelselect", "scout", "levelselect", levels[0], levels[1]), 3.0);
}

// --- colour modes: one fresh player each, the answer from the level's own pattern ---

class ColorPlayerTest : public PlayersTest, public ::testing::WithParamInterface<int> {};

TEST_P(ColorPlayerTest, FirstLevelFromAFreshStartToCompletion) {
    const int mode = GetParam();
    auto* level = dynamic_cast<ColorModeDefinition*>(LevelDefinition::definitionForLevel(1001, mode));
    ASSERT_NE(level, nullptr);
    const std::string pattern = level->getPattern();
    const int grid = level->getGridSize();
    const std::set<char> colours(pattern.begin(), pattern.end());

    // The prompt, colour, the mode, level 1; three tutorial pages (two first-play, one for colours).
    Script s;
    s.tap(30, kPromptNo).tap(45, kColor).tap(90, colorModeButton(mode)).tap(135, levelButton(0));
    s.tap(260, kTutorialNext).tap(330, kTutorialNext).tap(400, kTutorialNext).tap(590, kStartCheck);
    int frame = 600, palette = 0;
    for (char colour : colours) {
        if (colour == '0')
            continue;
        s.tap(frame, paletteButton(palette++));
        frame = enterCells(s, frame + 4, pattern, grid, colour);
    }
    const int check = frame + 4;
    s.tap(check, kStartCheck);
    // The popup's stars have landed 1.5 s after the check.
    const std::string log = run("play", s, check + 100,
                                {{44, "menu"}, {89, "colorselect"}, {134, "levelselect"}, {250, "tutorial1"},
                                 {320, "tutorial2"}, {390, "colortutorial"}, {585, "memorise"}, {check - 1, "entered"},
                                 {check + 99, "complete"}});
    ASSERT_FALSE(HasFailure());
    EXPECT_NE(log.find("Touched: 1001"), std::string::npos) << log;
    std::string lit = pattern;
    for (char& c : lit)
        c = c == '0' ? '0' : '1';
    EXPECT_EQ(litCells("play", "memorise", grid), lit) << "the target shown is the level's pattern";
    EXPECT_EQ(litCells("play", "entered", grid), lit) << "the cells entered";
    EXPECT_NE(log.find("Correct!"), std::string::npos) << log;
    const float time = completionTime(log, 1001, mode);
    EXPECT_GT(time, 0.5f) << log;
    const int stars = expectedStars(time, level->getTime());
    EXPECT_EQ(popupStars("play", "complete"), stars);
    EXPECT_EQ(loadSave()->getStarsForLevel(1001, mode), stars) << "saved when the run ended";
}

INSTANTIATE_TEST_SUITE_P(Modes, ColorPlayerTest, ::testing::Values(3, 4, 5),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param - 1) + "Colours";
                         });

// --- challenge and pattern: from the recorded save ---

TEST_F(PlayersTest, ChallengeFirstLevelFromTheRecordedSave) {
    startFromRecordedSave();
    ASSERT_FALSE(HasFailure());
    auto* level = dynamic_cast<ChallengeDefinition*>(LevelDefinition::definitionForLevel(1001, 2));
    ASSERT_NE(level, nullptr);
    const int grid = level->getGridSize();
    const std::string recorded = dir + "/recorded";
    std::system(("cp -r '" + home + "' '" + recorded + "'").c_str());

    // Challenge (open now), level 1; the challenge's tutorial (Next once its demo has run), its sign
    // for 1.2 s, the countdown; the target is up from about frame 675.
    Script s;
    s.tap(30, kChallenge).tap(75, levelButton(0)).tap(445, kChallengeTutorialNext);
    std::string log = run("scout", s, 711, {{74, "levelselect"}, {380, "tutorial"}, {500, "sign"}, {710, "memorise"}});
    ASSERT_FALSE(HasFailure());
    EXPECT_NE(log.find("Show challenge 0!"), std::string::npos) << log;
    const std::string target = litCells("scout", "memorise", grid);
    ASSERT_NE(target.find('1'), std::string::npos);
    // The answer is the target moved by the level's challenge, worked out by the game's own rule.
    const std::string answer = TargetPattern::applyChallenges(target, grid, level->getChallenges(), false);
    ASSERT_NE(answer, target);

    std::system(("rm -rf '" + home + "' && cp -r '" + recorded + "' '" + home + "'").c_str());
    s.tap(720, kStartCheck);
    const int check = enterCells(s, 735, answer, grid) + 4;
    s.tap(check, kStartCheck);
    log = run("play", s, check + 120, {{check - 1, "entered"}, {check + 119, "complete"}});
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(litCells("play", "entered", grid), answer);
    EXPECT_NE(log.find("Correct!"), std::string::npos) << log;
    const float time = completionTime(log, 1001, 2);
    EXPECT_GT(time, 0.5f) << log;
    const int stars = expectedStars(time, level->getTime());
    EXPECT_EQ(popupStars("play", "complete"), stars);
    GameManager* game = loadSave();
    EXPECT_EQ(game->getStarsForLevel(1001, 2), stars);
    EXPECT_EQ(game->getHighestLevel(2), 1001);
    EXPECT_EQ(game->getHighestLevel(1), 2000) << "the arcade progress it started from is kept";
}

TEST_F(PlayersTest, PatternFirstLevelFromTheRecordedSave) {
    startFromRecordedSave();
    ASSERT_FALSE(HasFailure());
    auto* level = dynamic_cast<PatternModeDefinition*>(LevelDefinition::definitionForLevel(1001, 7));
    ASSERT_NE(level, nullptr);
    const std::string pattern = level->getPattern();
    const int grid = level->getGridSize();
    // Bonus (its pages open: the game was rated), level 1, the countdown; the target from about frame 295.
    Script s;
    s.tap(30, kBonus).tap(75, levelButton(0)).tap(330, kStartCheck);
    const int check = enterCells(s, 345, pattern, grid) + 4;
    s.tap(check, kStartCheck);
    const std::string log = run("play", s, check + 120,
                                {{74, "levelselect"}, {320, "memorise"}, {check - 1, "entered"}, {check + 119, "complete"}});
    ASSERT_FALSE(HasFailure());
    EXPECT_NE(log.find("Touched: 1001"), std::string::npos) << log;
    std::string lit = pattern;
    for (char& c : lit)
        c = c == '0' ? '0' : '1';
    EXPECT_EQ(litCells("play", "memorise", grid), lit) << "the target shown is the level's pattern";
    EXPECT_EQ(litCells("play", "entered", grid), lit);
    EXPECT_NE(log.find("Correct!"), std::string::npos) << log;
    EXPECT_GT(completionTime(log, 1001, 7), 0.5f) << log;
    EXPECT_EQ(loadSave()->getHighestLevel(7), 1001);
}

// --- the pad: the same screens at full size, nothing over the panels ---

// Arcade area 1 open up to its last level, no tutorial seen yet, colour-blind marks on.
const char kPadStartSave[] = R"(<?xml version="1.0"?>
<plist version="1.0"><dict>
<key>scoreKeeper</key><dict><key>highest_01</key><string>1008</string></dict>
<key>valueKeeper</key><dict/>
<key>firstSetup</key><false/>
<key>colorBlindMode</key><true/>
</dict></plist>
)";

TEST_F(PlayersTest, PadShowsLevelSelectTutorialsAreaBannerAndChallengeTutorialAtFullSize) {
    pad = true;
    std::system(("mkdir -p '" + home + "/Documents'").c_str());
    ASSERT_TRUE(writeEncryptedFile(kPadStartSave, GameManager::kSaveFileName));
    const std::string start = dir + "/start";
    std::system(("cp -r '" + home + "' '" + start + "'").c_str());

    // Arcade, area 1's last level, the two tutorial pages; the target is up from about frame 435.
    Script s(true);
    s.tap(30, kArcade).tap(75, levelButton(8)).tap(185, kTutorialNext).tap(275, kTutorialNext);
    run("padscout", s, 456, {{74, "levelselect"}, {184, "tutorial"}, {455, "memorise"}});
    ASSERT_FALSE(HasFailure());
    // Level buttons at full size: level 1 of the first row open (its face, grey stars under its
    // number), level 9 open, nothing locked.
    const auto face = rgb("padscout", "levelselect", {levelButton(0).x - 20, levelButton(0).y - 20});
    EXPECT_GT(face[2], face[0] + 40) << "the blue face of the first level button";
    const auto star = rgb("padscout", "levelselect", {levelButton(0).x + 1, levelButton(0).y + 16.5f});
    EXPECT_LT(std::abs(star[0] - star[2]), 30) << "the middle grey star on the button's face";
    // The tutorial picture at full size, its top border 180 points above the window's middle, and
    // Next 35 points under it.
    const auto border = rgb("padscout", "tutorial", {160, 61.5f});
    EXPECT_GT(border[2], 200) << "the picture's blue top border";
    EXPECT_LT(border[0], 160);
    const auto next = rgb("padscout", "tutorial", {kTutorialNext.x - 18, kTutorialNext.y});
    EXPECT_GT(next[1], next[0] + 60) << "the green Next button";
    const int grid = LevelDefinition::definitionForLevel(1009, 1)->getGridSize();
    const std::string answer = litCells("padscout", "memorise", grid);
    ASSERT_NE(answer.find('1'), std::string::npos) << "the target is lit while memorising";

    // The same run, answered: the area-cleared banner pops up over the board.
    std::system(("rm -rf '" + home + "' && cp -r '" + start + "' '" + home + "'").c_str());
    s.tap(465, kStartCheck);
    const int check = enterCells(s, 480, answer, grid) + 4;
    s.tap(check, kStartCheck);
    // The result is kept once the banner has gone and the end-of-level popup is up.
    const std::string log = run("padclear", s, check + 200, {{check + 59, "banner"}});
    ASSERT_FALSE(HasFailure());
    ASSERT_NE(completionTime(log, 1009, 1), -1.0f) << log;
    // The panel is 245 x 220 points around (160, 180): its yellow border on the left and right.
    for (Point p : {Point{39.5f, 180}, Point{280.5f, 180}}) {
        const auto c = rgb("padclear", "banner", p);
        EXPECT_GT(c[0], 180) << "the banner's yellow border at " << p.x;
        EXPECT_GT(c[1], 150) << p.x;
        EXPECT_LT(c[2], 130) << p.x;
    }
    const auto trophy = rgb("padclear", "banner", {110, 200});
    EXPECT_GT(trophy[0], 200) << "the orange trophy disc";
    EXPECT_LT(trophy[2], 100);
    const auto gap = rgb("padclear", "banner", {160, 116});
    EXPECT_LT(gap[0], 80) << "the dark panel between the title and the trophy";
    EXPECT_GT(gap[2], gap[0] + 30);

    // Challenge mode is open now: its first level shows the challenge's tutorial after the picture pages.
    Script c(true);
    c.tap(30, kChallenge).tap(75, levelButton(0));
    run("padchallenge", c, 381, {{380, "tutorial"}});
    ASSERT_FALSE(HasFailure());
    // The panel, 245 x 290 points around (160, 190): its blue border on both sides and at the bottom,
    // with the Replay and Next buttons under it.
    for (Point p : {Point{39.5f, 190}, Point{280.5f, 190}, Point{100, 333.5f}}) {
        const auto b = rgb("padchallenge", "tutorial", p);
        EXPECT_GT(b[2], 200) << "the panel's blue border at " << p.x << ", " << p.y;
    }
    const auto button = rgb("padchallenge", "tutorial", kChallengeTutorialNext);
    EXPECT_GT(button[0] + button[1] + button[2], 250) << "the Next button under the panel";
}

// --- the recorded save: all of arcade area 1 played, then the bonus pages' Rate button ---
// Run with --gtest_also_run_disabled_tests on a machine with a network interface up; it rewrites the fixture.

TEST_F(PlayersTest, DISABLED_RecordAreaOneAndRatingSave) {
    for (int index = 0; index < 9; ++index) {
        const int id = 1001 + index;
        const int grid = LevelDefinition::definitionForLevel(id, 1)->getGridSize();
        // The first level as a fresh player sees it; later ones from the save the last run left.
        Script s = index == 0 ? arcadeLevelOneFromFreshStart() : Script();
        int memorise = 470;
        if (index > 0) {
            s.tap(30, kArcade).tap(75, levelButton(index));
            memorise = 330;
        }
        const std::string scoutHome = dir + "/scout" + std::to_string(id);
        std::system(("rm -rf '" + scoutHome + "' && cp -r '" + home + "' '" + scoutHome + "' 2>/dev/null").c_str());
        const std::string name = "level" + std::to_string(id);
        run(name + "scout", s, memorise + 1, {{memorise, "memorise"}}, scoutHome);
        const std::string answer = litCells(name + "scout", "memorise", grid);
        s.tap(memorise + 10, kStartCheck);
        const int check = enterCells(s, memorise + 25, answer, grid) + 4;
        s.tap(check, kStartCheck);
        // The area's last level shows the area-cleared banner before the popup.
        const int end = check + (index == 8 ? 240 : 60);
        const std::string log = run(name, s, end, {{end - 1, "complete"}});
        ASSERT_NE(completionTime(log, id, 1), -1.0f) << log;
    }
    Script rate;
    rate.tap(30, kBonus).tap(80, kRate);
    run("rate", rate, 200, {{79, "locked"}, {199, "rated"}});
    ASSERT_TRUE(loadSave()->getDidRateGame()) << "the Rate button needs a network interface";
    std::ofstream(kFixture) << readEncryptedFile(GameManager::kSaveFileName);
}

}  // namespace
}  // namespace vexmoratest
