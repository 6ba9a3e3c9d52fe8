// The board on a real (offscreen) GL view: cells of every size, touches through the dispatcher,
// drags, targets, the check and its marks, and what a frame shows of lit and dark cells.
#include "GameViewTestSupport.h"
#include "MemoryGrid.h"
#include "MemoryNode.h"
#include "PlayContext.h"

#include "CCApplication.h"
#include "CCArray.h"
#include "CCDirector.h"
#include "CCEGLView.h"
#include "CCFileUtils.h"
#include "CCScene.h"
#include "CCScheduler.h"
#include "CCSet.h"
#include "CCSpriteFrameCache.h"
#include "CCString.h"
#include "CCTextureCache.h"
#include "ccGLStateCache.h"
#include "CCTouch.h"
#include "CCTouchDispatcher.h"
#include "ChallengeDefinition.h"
#include "ChallengeObject.h"
#include "ColorModeDefinition.h"
#include "EAGLView.h"
#include "LevelDefinition.h"
#include "PatternModeDefinition.h"
#include "PatternTransforms.h"
#include "platform/Clock.h"
#include "platform/Image.h"
#include "platform/LaunchOptions.h"
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Answers the board's questions as a level in play would.
class FakePlay : public PlayContext {
public:
    // Passing null through setLevel releases whatever level the fake still holds, so a level set
    // by a test is released even if TearDown never ran.
    ~FakePlay() override { setLevel(nullptr); }
    LevelDefinition* getLevelDefinition() override { return level; }
    int getSelectedColor() override { return selected; }
    bool getColorBlindActive() override { return colorBlind; }
    // Kept as the play layer keeps its definition, past the frame's pool.
    void setLevel(LevelDefinition* value) {
        // The new level is retained before the old one is released, so setting the level it
        // already holds never drops that object to a zero count between the two calls.
        if (value) value->retain();
        if (level) level->release();
        level = value;
    }
    // Null means the board sees no level; otherwise the fake owns one retain on it.
    LevelDefinition* level = nullptr;
    // The colour a tap paints in colour levels; tests change it between taps to see which colour a
    // cell takes.
    int selected = 1;
    bool colorBlind = false;
};

// The smallest application the view helpers need: launching reports success and the background and
// foreground hooks do nothing.
struct TestApp : CCApplication {
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

// Each test starts on a 320 by 480 phone view; tests that need other screens detach it and attach
// again.
class MemoryGridTest : public ::testing::Test {
protected:
    void SetUp() override { attach(320, 480, false); }

    // Builds the view, loads the game's sprite sheet and checks one of its frames by name, so a
    // missing sheet fails here rather than as blank sprites later.
    void attach(int width, int height, bool pad) {
        director = gameviewtest::attachView(app, clock, "grid test", width, height, pad);
        ASSERT_NE(director, nullptr);
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("VX_GameSheet.plist");
        ASSERT_NE(CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("square_01_001.png"), nullptr)
            << "the game sheet of the generated bundle";
        // From here on the board's questions about the level, the picked colour and colour-blind
        // mode go to the fake.
        PlayContext::setCurrent(&play);
        // A fixed seed makes any random target the same on every run.
        platform::seedRandom(99);
    }

    // Undoes attach in reverse: the board stops reaching the fake, the fake's level is released,
    // then the view goes.
    void TearDown() override {
        PlayContext::setCurrent(nullptr);
        play.setLevel(nullptr);
        detach();
    }

    void detach() { gameviewtest::detachView(director); }

    // Where a point of the design layout appears on a screen whose scene is scaled about its centre.
    CCPoint onScreen(CCPoint layoutPoint) {
        // Worked example: on a 320 by 480 window with a factor of 2, the layout point (100, 300)
        // lands at (160 - 120, 240 + 120) = (40, 360); with a factor of 1 every point maps to
        // itself.
        const CCSize win = director->getWinSize();
        const float f = director->getScreenScaleFactor();
        return CCPoint(win.width / 2 + f * (layoutPoint.x - win.width / 2),
                       win.height / 2 + f * (layoutPoint.y - win.height / 2));
    }

    // A grid in a running scene, registered for touches as the HUD would forward them.
    MemoryGrid* runGrid(int n) {
        MemoryGrid* grid = MemoryGrid::create(n);
        EXPECT_NE(grid, nullptr);
        if (!grid) return nullptr;
        // The grid becomes the running scene and one frame runs before it registers for touches,
        // so taps reach a board that has already been drawn once.
        gameviewtest::runSceneWith(director, grid);
        frame();
        grid->registerWithTouchDispatcher();
        return grid;
    }

    void frame(double seconds = 1.0 / 60.0) {
        // The manual clock moves first, so the main loop sees exactly this step; the default is
        // one 60th of a second.
        clock.advance(seconds);
        director->mainLoop();
    }
    void settle() {
        // Forty frames at the default step, about two thirds of a second, let pending pop-in and
        // fade actions run out.
        for (int i = 0; i < 40; ++i) frame();
    }

    // Touch phases at a point in GL coordinates (origin bottom left).
    void touch(unsigned int phase, CCPoint gl) {
        // The touch takes the y axis from the top, so a GL point is flipped first: on a 480-point
        // window, GL y = 100 becomes 380.
        finger.setTouchInfo(0, gl.x, director->getWinSize().height - gl.y);
        // A fresh set wraps the one reused touch object for each phase.
        CCSet set;
        set.addObject(&finger);
        CCTouchDispatcher* dispatcher = director->getTouchDispatcher();
        // Any phase other than began or moved is sent as ended.
        switch (phase) {
            case CCTOUCHBEGAN: dispatcher->touchesBegan(&set, nullptr); break;
            case CCTOUCHMOVED: dispatcher->touchesMoved(&set, nullptr); break;
            default: dispatcher->touchesEnded(&set, nullptr); break;
        }
        // The touch is taken out again before the set on the stack goes away.
        set.removeObject(&finger);
    }
    // A tap is a touch that begins and ends at the same point with no move between.
    void tap(CCPoint gl) {
        touch(CCTOUCHBEGAN, gl);
        touch(CCTOUCHENDED, gl);
    }

    static CCPoint cellCentre(MemoryGrid* grid, int column, int row) {
        // Stride is a cell plus a gap of three points times the pad factor. With a cell of 50 on
        // the phone, stride is 53, so column 2's centre lies at left + 106 + 25. Rows count down
        // from the top.
        const float stride = grid->getCellSize() + 3 * CCDirector::sharedDirector()->getIPadScaleFactor();
        return CCPoint(grid->getGridLeft() + column * stride + grid->getCellSize() / 2,
                       grid->getGridTop() - row * stride - grid->getCellSize() / 2);
    }
    static MemoryNode* node(MemoryGrid* grid, int column, int row) {
        // Cells are looked up by their (column, row) carried in a point; cells off the board come
        // back null.
        return grid->nodeForCell(CCPoint(static_cast<float>(column), static_cast<float>(row)));
    }

    TestApp app;
    CCDirector* director = nullptr;
    platform::ManualClock clock;
    FakePlay play;
    CCTouch finger;
};

// Runs the phone board from SetUp, then a 768 by 1024 pad view, where the pad factor doubles every
// length.
TEST_F(MemoryGridTest, BoardsOfEverySizePlaceEqualCellsEdgeToEdge) {
    for (bool pad : {false, true}) {
        if (pad) attach(768, 1024, true);
        const float s = director->getIPadScaleFactor();
        ASSERT_EQ(s, pad ? 2.0f : 1.0f);
        const CCSize win = director->getWinSize();
        for (int n = 3; n <= 8; ++n) {
            MemoryGrid* grid = MemoryGrid::create(n);
            ASSERT_NE(grid, nullptr) << n;
            EXPECT_EQ(grid->getGridSize(), n);
            EXPECT_FLOAT_EQ(grid->getGridLeft(), win.width / 2 - 140 * s);
            EXPECT_FLOAT_EQ(grid->getGridTop(), win.height / 2 + 200 * s);
            // n cells plus n - 1 gaps fill 280 points times the factor. Example: n = 4 on the
            // phone gives cells of (280 - 9) / 4 = 67.75.
            EXPECT_NEAR(grid->getCellSize() * n + 3 * s * (n - 1), 280 * s, 1e-3);
            ASSERT_EQ(grid->getNodes()->count(), static_cast<unsigned int>(n * n));
            const float stride = grid->getCellSize() + 3 * s;
            for (int row = 0; row < n; ++row) {
                CCArray* rowNodes = grid->getNodesInRow(row);
                ASSERT_EQ(rowNodes->count(), static_cast<unsigned int>(n));
                for (int column = 0; column < n; ++column) {
                    MemoryNode* cell = node(grid, column, row);
                    ASSERT_NE(cell, nullptr);
                    EXPECT_EQ(rowNodes->objectAtIndex(static_cast<unsigned int>(column)), cell);
                    EXPECT_NEAR(cell->getPosition().x, grid->getGridLeft() + column * stride, 1e-3);
                    EXPECT_NEAR(cell->getPosition().y, grid->getGridTop() - row * stride, 1e-3);
                    EXPECT_NEAR(cell->getScale() * cell->getContentSize().width, grid->getCellSize(), 1e-3);
                    // A board with no level gives every cell its row's colour, counted from 1.
                    EXPECT_EQ(cell->getColorID(), row + 1);
                    EXPECT_FALSE(cell->isLit());
                    EXPECT_FALSE(cell->getLight()->isVisible());
                }
            }
            // A column equal to n and a row of -1 both lie just off the board.
            EXPECT_EQ(node(grid, n, 0), nullptr);
            EXPECT_EQ(node(grid, 0, -1), nullptr);
            // A dark board reads as one '0' per cell, row by row.
            EXPECT_EQ(grid->getGridString(), std::string(static_cast<std::size_t>(n * n), '0'));
        }
    }
}

TEST_F(MemoryGridTest, TouchesAtTheEdgesPickTheRightCellOnEveryScreen) {
    struct Screen {
        int width, height;
        bool pad;
    };
    for (const Screen& screen : {Screen{320, 480, false}, {320, 568, false}, {768, 1024, true}}) {
        // SetUp already attached the 320 by 480 phone, so only the other two screens need a new
        // view.
        if (screen.width != 320 || screen.height != 480) {
            detach();
            attach(screen.width, screen.height, screen.pad);
        }
        const float s = director->getIPadScaleFactor();
        for (int n = 3; n <= 8; ++n) {
            MemoryGrid* grid = runGrid(n);
            ASSERT_NE(grid, nullptr);
            const float stride = grid->getCellSize() + 3 * s;
            const float left = grid->getGridLeft(), top = grid->getGridTop();
            struct Case {
                CCPoint at;
                int column, row;
            };
            // Points a fraction inside and outside the board's four edges, plus one in the gap; a
            // column of -1 marks a tap that must change nothing.
            const Case cases[] = {
                {CCPoint(left + 0.5f, top - 0.5f), 0, 0},
                {CCPoint(left + stride + 0.1f, top - 1), 1, 0},
                {CCPoint(left + stride - 1, top - stride + 1), 0, 0},  // the gap belongs to the cell before it
                {CCPoint(left + n * stride - 1, top - n * stride + 1), n - 1, n - 1},
                {CCPoint(left - 0.5f, top - 1), -1, -1},
                {CCPoint(left + 1, top + 0.5f), -1, -1},
                {CCPoint(left + n * stride + 0.5f, top - 1), -1, -1},
                {CCPoint(left + 1, top - n * stride - 0.5f), -1, -1},
            };
            for (const Case& c : cases) {
                const std::string before = grid->getGridString();
                tap(onScreen(c.at));
                std::string want = before;
                if (c.column >= 0)
                    want[static_cast<std::size_t>(c.row * n + c.column)] = static_cast<char>('0' + c.row + 1);
                EXPECT_EQ(grid->getGridString(), want)
                    << screen.width << "x" << screen.height << " n=" << n << " at " << c.at.x << "," << c.at.y;
                // Every case starts again from a dark board, so each tap's toggle can be compared
                // against it alone.
                grid->hideAllLights();
            }
        }
    }
}

TEST_F(MemoryGridTest, ADragTogglesEachCellItEntersOnce) {
    MemoryGrid* grid = runGrid(5);
    ASSERT_NE(grid, nullptr);
    // Across row 1 in 2-point steps from outside the left edge to outside the right edge.
    const float y = cellCentre(grid, 0, 1).y;
    // The drag starts outside the board and runs 300 points, past the 280-point board, so it
    // enters each cell of row 1 from the left.
    touch(CCTOUCHBEGAN, CCPoint(grid->getGridLeft() - 10, y));
    for (float x = grid->getGridLeft() - 10; x < grid->getGridLeft() + 300; x += 2) touch(CCTOUCHMOVED, CCPoint(x, y));
    touch(CCTOUCHENDED, CCPoint(grid->getGridLeft() + 300, y));
    // Each of the five cells was entered once and took row 1's colour, 2.
    EXPECT_EQ(grid->getGridString(),
              "00000"
              "22222"
              "00000"
              "00000"
              "00000");

    // (0,0) -> (1,0) -> (0,0), out of the board and back into (0,0): three toggles.
    touch(CCTOUCHBEGAN, cellCentre(grid, 0, 0));
    EXPECT_TRUE(node(grid, 0, 0)->isLit());
    touch(CCTOUCHMOVED, CCPoint(cellCentre(grid, 0, 0).x + 3, cellCentre(grid, 0, 0).y + 3));
    EXPECT_TRUE(node(grid, 0, 0)->isLit()) << "moving inside a cell toggles nothing";
    touch(CCTOUCHMOVED, cellCentre(grid, 1, 0));
    EXPECT_TRUE(node(grid, 1, 0)->isLit());
    touch(CCTOUCHMOVED, cellCentre(grid, 0, 0));
    EXPECT_FALSE(node(grid, 0, 0)->isLit());
    touch(CCTOUCHMOVED, CCPoint(grid->getGridLeft() - 30, grid->getGridTop() + 30));
    // The touch had left the board, yet coming back into the cell it last toggled changes nothing,
    // so leaving the board does not reset the last cell.
    touch(CCTOUCHMOVED, cellCentre(grid, 0, 0));
    EXPECT_FALSE(node(grid, 0, 0)->isLit()) << "coming back into the last cell toggles nothing";
    touch(CCTOUCHENDED, cellCentre(grid, 0, 0));
    // Ending the touch clears the last cell to -1, which is why the next tap toggles (0, 0) again.
    EXPECT_EQ(grid->getLastCell().x, -1.0f);

    tap(cellCentre(grid, 0, 0));
    EXPECT_TRUE(node(grid, 0, 0)->isLit()) << "a new touch toggles it again";
}

// The fake is asked at each tap, so changing the picked colour or the level between taps changes
// what the next tap does.
TEST_F(MemoryGridTest, ColourLevelsLightDarkCellsInThePickedColour) {
    ColorModeDefinition* level = ColorModeDefinition::create(1001, 3, "102000304", 10, 3);
    play.setLevel(level);
    play.selected = 5;
    MemoryGrid* grid = runGrid(3);
    ASSERT_NE(grid, nullptr);
    tap(cellCentre(grid, 1, 1));
    EXPECT_EQ(node(grid, 1, 1)->getColorID(), 5);
    play.selected = 7;
    tap(cellCentre(grid, 1, 1));
    EXPECT_FALSE(node(grid, 1, 1)->isLit());
    EXPECT_EQ(node(grid, 1, 1)->getColorID(), 5) << "turning off keeps the colour";

    // The level is swapped while the same grid keeps running; this plain level keeps row 2's
    // colour, 3.
    play.setLevel(LevelDefinition::create(1001, 3, 3, -1));
    tap(cellCentre(grid, 2, 2));
    EXPECT_EQ(node(grid, 2, 2)->getColorID(), 3) << "Area levels keep the row colour";
}

TEST_F(MemoryGridTest, ColourNumbersAreClampedToTheLights) {
    MemoryGrid* grid = runGrid(3);
    ASSERT_NE(grid, nullptr);
    MemoryNode* cell = node(grid, 0, 0);
    struct Case {
        int in, want;
    };
    // Colours are clamped to the range 1 to 8 and the light shows the clamped colour's frame: 0
    // and -3 become 1, 12 becomes 8, and 4 stays 4.
    for (const Case& c : {Case{0, 1}, {-3, 1}, {12, 8}, {4, 4}}) {
        cell->changeColor(c.in);
        EXPECT_EQ(cell->getColorID(), c.want);
        EXPECT_TRUE(cell->getLight()->isFrameDisplayed(CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(
            MemoryNode::lightFrameName(c.want).c_str())))
            << c.in;
    }
    EXPECT_EQ(MemoryNode::create(true, 0)->getColorID(), 1);
}

TEST_F(MemoryGridTest, SeededRandomTargetsRepeatAndCountAsLitAtOnce) {
    play.setLevel(LevelDefinition::create(1001, 4, 5, -1));
    std::string first;
    for (int round = 0; round < 2; ++round) {
        // Seeding before each of the two rounds makes both grids pick the same cells.
        platform::seedRandom(4242);
        MemoryGrid* grid = runGrid(4);
        ASSERT_NE(grid, nullptr);
        grid->setupTarget(play.level);
        const std::string pattern = grid->getPattern();
        EXPECT_EQ(pattern, grid->getAnswer());
        EXPECT_EQ(pattern, grid->getGridString()) << "lit before the lights pop in";
        int lit = 0;
        for (std::size_t i = 0; i < pattern.size(); ++i) {
            if (pattern[i] != '0') {
                ++lit;
                // A lit cell carries its row's colour. Example: on this 4 by 4 board index 6 is in
                // row 1, so it must read '2'.
                EXPECT_EQ(pattern[i], static_cast<char>('1' + i / 4)) << "row colour at " << i;
            }
        }
        EXPECT_EQ(lit, 5);
        if (round == 0)
            first = pattern;
        else
            EXPECT_EQ(pattern, first);
        // Once the pop-ins have run, each light's visibility matches its cell in the pattern.
        settle();
        for (std::size_t i = 0; i < pattern.size(); ++i)
            EXPECT_EQ(node(grid, static_cast<int>(i % 4), static_cast<int>(i / 4))->getLight()->isVisible(),
                      pattern[i] != '0');
    }
}

TEST_F(MemoryGridTest, ARandomTargetLargerThanTheBoardLightsTheWholeBoard) {
    MemoryGrid* grid = runGrid(3);
    ASSERT_NE(grid, nullptr);
    // Asking for 14 cells on a 9-cell board lights all nine in their row colours.
    grid->createRandomTarget(14);
    EXPECT_EQ(grid->getPattern(), "111222333");
}

TEST_F(MemoryGridTest, TargetGoingDarkBeforeItsLightsPopInStaysDark) {
    MemoryGrid* grid = runGrid(3);
    ASSERT_NE(grid, nullptr);
    grid->createRandomTarget(4);
    // The lights go dark while their pop-ins are still pending; settling then checks that those
    // pending actions relight nothing.
    grid->hideAllLights();
    settle();
    EXPECT_EQ(grid->getGridString(), "000000000");
    for (int i = 0; i < 9; ++i) EXPECT_FALSE(node(grid, i % 3, i / 3)->getLight()->isVisible()) << i;
}

TEST_F(MemoryGridTest, FixedPatternsShowTheirColoursAndBecomeTheAnswer) {
    MemoryGrid* grid = runGrid(3);
    ASSERT_NE(grid, nullptr);
    grid->setupTarget(ColorModeDefinition::create(1001, 3, "102000304", 10, 3));
    EXPECT_EQ(grid->getAnswer(), "102000304");
    EXPECT_EQ(grid->getPattern(), "") << "a fixed pattern leaves the shown pattern empty";
    EXPECT_EQ(grid->getGridString(), "102000304");
    // Column 1 of row 0 is '0' in the pattern, and a dark cell's colour is reset to 1 rather than
    // kept at its row's colour.
    EXPECT_EQ(node(grid, 1, 0)->getColorID(), 1) << "dark cells are recoloured to 1";
    // The board already shows the fixed answer, so the check passes before any tap.
    EXPECT_TRUE(grid->checkAnswer());

    MemoryGrid* patternGrid = runGrid(4);
    ASSERT_NE(patternGrid, nullptr);
    patternGrid->setupTarget(PatternModeDefinition::create(1001, 4, "7000070000700007", 10, 7));
    EXPECT_EQ(patternGrid->getAnswer(), "7000070000700007");
    EXPECT_EQ(patternGrid->getGridString(), "7000070000700007");
}

TEST_F(MemoryGridTest, ChallengeLevelsAnswerTheTransformedTarget) {
    CCArray* list = CCArray::create();
    list->addObject(CCString::create("8"));
    ChallengeDefinition* level = ChallengeDefinition::create(2001, 3, 3, -1, list);
    play.setLevel(level);
    MemoryGrid* grid = runGrid(3);
    ASSERT_NE(grid, nullptr);
    grid->setupTarget(level);
    // The answer is the shown pattern moved down one row on the 3-row board; the next check
    // confirms the move changed the pattern.
    EXPECT_EQ(grid->getAnswer(), shiftPatternDown(grid->getPattern(), 3));
    EXPECT_FALSE(grid->getAnswer() == grid->getPattern());

    // The row hint colours each cell with the row its content came from.
    grid->showRowColors(level->getChallenges());
    // Moving down wraps around, so row 0 holds what came from row 2 (colour 3), and rows 1 and 2
    // hold rows 0 and 1.
    EXPECT_EQ(node(grid, 0, 0)->getColorID(), 3);
    EXPECT_EQ(node(grid, 0, 1)->getColorID(), 1);
    EXPECT_EQ(node(grid, 0, 2)->getColorID(), 2);
}

TEST_F(MemoryGridTest, ACheckMarksWrongAndMissingCells) {
    play.setLevel(LevelDefinition::create(1001, 3, 3, -1));
    MemoryGrid* grid = runGrid(3);
    ASSERT_NE(grid, nullptr);
    // The answer wants (1, 0) in colour 1 and (2, 1) in colour 2, each its row's colour.
    grid->setAnswer("010002000");
    tap(cellCentre(grid, 1, 0));  // right
    tap(cellCentre(grid, 2, 1));
    EXPECT_EQ(grid->getGridString(), "010002000") << "each row lights in its own colour";
    EXPECT_TRUE(grid->checkAnswer());
    tap(cellCentre(grid, 2, 1));  // missing
    tap(cellCentre(grid, 2, 2));  // lit but should be dark
    EXPECT_FALSE(grid->checkAnswer());
    grid->showMistakes("", 1.0f);

    // Every cell has its light as a child, so marks are the children beyond that one.
    auto marks = [&](int column, int row) { return node(grid, column, row)->getChildrenCount() - 1; };
    EXPECT_EQ(marks(1, 0), 0u);
    EXPECT_EQ(marks(2, 2), 1u) << "red circle";
    EXPECT_EQ(marks(2, 1), 1u) << "green circle on the missing cell";
    EXPECT_EQ(marks(0, 0), 0u);
    EXPECT_TRUE(node(grid, 2, 2)->isLit()) << "marks leave the board as it is";

    tap(cellCentre(grid, 2, 2));
    tap(cellCentre(grid, 2, 1));
    EXPECT_TRUE(grid->checkAnswer()) << "correct whatever marks are still fading";
    // Ninety frames, a second and a half, outlast the 1.0 duration passed to showMistakes.
    for (int i = 0; i < 90; ++i) frame();
    EXPECT_EQ(marks(2, 2), 0u) << "marks remove themselves";
    EXPECT_EQ(marks(2, 1), 0u);
}

TEST_F(MemoryGridTest, WrongColoursShowTheExpectedColourInAGreenCircle) {
    play.setLevel(ColorModeDefinition::create(1001, 3, "000030000", 10, 3));
    play.selected = 2;
    MemoryGrid* grid = runGrid(3);
    ASSERT_NE(grid, nullptr);
    // The answer wants colour 3 in the centre, but the picked colour 2 paints it 2.
    grid->setAnswer("000030000");
    tap(cellCentre(grid, 1, 1));
    EXPECT_EQ(grid->getGridString(), "000020000");
    grid->showMistakes("", 1.4f);
    MemoryNode* cell = node(grid, 1, 1);
    // The light, the expected colour's light and the green circle.
    ASSERT_EQ(cell->getChildrenCount(), 3u);
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    int expectedLights = 0, circles = 0;
    for (unsigned int i = 0; i < cell->getChildren()->count(); ++i) {
        auto* child = static_cast<CCSprite*>(cell->getChildren()->objectAtIndex(i));
        if (child == cell->getLight()) continue;
        expectedLights += child->isFrameDisplayed(frames->spriteFrameByName("light_03_001.png"));
        circles += child->isFrameDisplayed(frames->spriteFrameByName("greenCircle_001.png"));
    }
    EXPECT_EQ(expectedLights, 1);
    EXPECT_EQ(circles, 1);

    // In a colour level a missing cell shows its colour too; in other levels only the circle.
    grid->hideAllLights();
    grid->showMistakes("", 1.4f);
    // No frames ran, so the first call's two marks are still there: the light, those two, and a
    // colour light and green circle for the now missing cell make five.
    EXPECT_EQ(cell->getChildrenCount(), 5u);
}

TEST_F(MemoryGridTest, LitAndDarkCellsOnScreen) {
    MemoryGrid* grid = runGrid(3);
    ASSERT_NE(grid, nullptr);
    tap(cellCentre(grid, 0, 0));
    settle();
    const std::string path = std::string(TEST_BINARY_DIR) + "/memory_grid.png";
    // An old screenshot is removed first, so the check below only passes on a file this frame
    // wrote.
    std::remove(path.c_str());
    EAGLView::sharedEGLView()->requestScreenshot(path);
    // The screenshot is written during the next frame.
    frame();
    platform::Image image;
    ASSERT_TRUE(image.loadPng(path));
    const float h = director->getWinSize().height;
    // The image's rows run from the top, so the GL y is flipped as for touches.
    auto pixel = [&](CCPoint gl) { return image.pixel(static_cast<int>(gl.x), static_cast<int>(h - gl.y)); };
    // Below the light's highlight.
    const float below = grid->getCellSize() / 4;
    const std::uint8_t* lit = pixel(CCPoint(cellCentre(grid, 0, 0).x, cellCentre(grid, 0, 0).y - below));
    const std::uint8_t* dark = pixel(CCPoint(cellCentre(grid, 1, 0).x, cellCentre(grid, 1, 0).y - below));
    // Colour 1 is red; a dark cell shows the blue square.
    EXPECT_GT(lit[0], 200);
    EXPECT_GT(lit[0], lit[2] + 60);
    EXPECT_LT(dark[0], 100);
    EXPECT_GT(dark[2], dark[0]);
}

TEST_F(MemoryGridTest, MarksPopInHoldAndShrinkOutScaledByTheirDuration) {
    MemoryGrid* grid = runGrid(3);
    ASSERT_NE(grid, nullptr);
    struct Case {
        float duration, poppedIn, stillThere, gone;
    };
    // d = 0.6: in over 0.18 s, out by 0.552 s; d = 1.4: in over 0.3 s, held 0.7 s, out over 0.168 s.
    for (const Case& c : {Case{0.6f, 0.1f, 0.53f, 0.58f}, {1.4f, 0.16f, 1.14f, 1.19f}}) {
        MemoryNode* cell = node(grid, 0, 0);
        cell->showWrongMark(c.duration);
        ASSERT_EQ(cell->getChildrenCount(), 2u);
        auto* mark = static_cast<CCSprite*>(cell->getChildren()->objectAtIndex(1));
        // A new mark starts transparent and fades in.
        EXPECT_EQ(mark->getOpacity(), 0);
        CCScheduler* scheduler = director->getScheduler();
        float t = 0;
        auto runTo = [&](float until) {
            // The scheduler is driven directly in 0.01 s steps, without drawing frames; the 0.001
            // slack keeps float drift from adding or dropping a step at each stop.
            for (; t + 0.001f < until; t += 0.01f) scheduler->update(0.01f);
        };
        runTo(c.poppedIn);
        EXPECT_GE(mark->getOpacity(), 250) << c.duration;
        runTo(c.stillThere);
        EXPECT_EQ(cell->getChildrenCount(), 2u) << c.duration;
        runTo(c.gone);
        // The mark has removed itself from the cell, leaving only the light.
        EXPECT_EQ(cell->getChildrenCount(), 1u) << c.duration;
    }
}

TEST_F(MemoryGridTest, ColourBlindDigitsFollowTheLightsColour) {
    play.colorBlind = true;
    MemoryGrid* grid = runGrid(3);
    ASSERT_NE(grid, nullptr);
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    MemoryNode* cell = node(grid, 0, 2);
    ASSERT_NE(cell->getNumberOverlay(), nullptr);
    // The digit hangs under the light, and row 2's colour 3 gives digit frame 3.
    EXPECT_EQ(cell->getNumberOverlay()->getParent(), cell->getLight());
    EXPECT_TRUE(cell->getNumberOverlay()->isFrameDisplayed(frames->spriteFrameByName("vx_num_03_001.png")));
    cell->changeColor(6);
    EXPECT_TRUE(cell->getNumberOverlay()->isFrameDisplayed(frames->spriteFrameByName("vx_num_06_001.png")));

    // With colour-blind mode off a new node gets no digit, so the mode is read from the fake when
    // a node is made.
    play.colorBlind = false;
    EXPECT_EQ(MemoryNode::create(false, 2)->getNumberOverlay(), nullptr);
}

}  // namespace
