#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "actions/CCActionInterval.h"
#include "nodes/CCCamera.h"
#include "transitions/CCTransitionCrossFade.h"
#include "transitions/CCTransitionFlip.h"
#include "transitions/CCTransitionMotion.h"
#include "transitions/CCTransitionPageTurn.h"
#include "transitions/CCTransitionRadial.h"
#include "transitions/CCTransitionTiles.h"
#include "GridGLTest.h"
#include "platform/Clock.h"

namespace glimward::test {
namespace {

using Make = std::function<CCTransitionScene*(float duration, CCScene* scene)>;

struct Kind {
    std::string name;
    Make make;
};

template <class T>
Kind plain(const char* name) {
    return Kind{name, [](float d, CCScene* s) { return CCTransitionScene::transitionWithDuration<T>(d, s); }};
}

template <class T>
Kind oriented(const char* name, int orientation) {
    return Kind{name, [orientation](float d, CCScene* s) {
                    return CCTransitionSceneOriented::transitionWithDuration<T>(d, s, orientation);
                }};
}

std::vector<Kind> allKinds() {
    return {
        plain<CCTransitionRotoZoom>("RotoZoom"),
        plain<CCTransitionJumpZoom>("JumpZoom"),
        plain<CCTransitionMoveInL>("MoveInL"),
        plain<CCTransitionMoveInR>("MoveInR"),
        plain<CCTransitionMoveInT>("MoveInT"),
        plain<CCTransitionMoveInB>("MoveInB"),
        plain<CCTransitionSlideInL>("SlideInL"),
        plain<CCTransitionSlideInR>("SlideInR"),
        plain<CCTransitionSlideInT>("SlideInT"),
        plain<CCTransitionSlideInB>("SlideInB"),
        plain<CCTransitionShrinkGrow>("ShrinkGrow"),
        oriented<CCTransitionFlipX>("FlipX", kOrientationLeftOver),
        oriented<CCTransitionFlipY>("FlipY", kOrientationUpOver),
        oriented<CCTransitionFlipAngular>("FlipAngular", kOrientationRightOver),
        oriented<CCTransitionZoomFlipX>("ZoomFlipX", kOrientationRightOver),
        oriented<CCTransitionZoomFlipY>("ZoomFlipY", kOrientationDownOver),
        oriented<CCTransitionZoomFlipAngular>("ZoomFlipAngular", kOrientationLeftOver),
        plain<CCTransitionCrossFade>("CrossFade"),
        plain<CCTransitionTurnOffTiles>("TurnOffTiles"),
        plain<CCTransitionSplitCols>("SplitCols"),
        plain<CCTransitionSplitRows>("SplitRows"),
        plain<CCTransitionFadeTR>("FadeTR"),
        plain<CCTransitionFadeBL>("FadeBL"),
        plain<CCTransitionFadeUp>("FadeUp"),
        plain<CCTransitionFadeDown>("FadeDown"),
        Kind{"PageTurn", [](float d, CCScene* s) { return CCTransitionPageTurn::transitionWithDuration(d, s, false); }},
        plain<CCTransitionRadialCCW>("RadialCCW"),
        plain<CCTransitionRadialCW>("RadialCW"),
    };
}

class CCTransitionKindsTest : public GridGLTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        ASSERT_TRUE(startLandscape(1));
        director_->setProjection(GetParam());
    }
    // Frames until the director runs the scene; -1 when it never does within two seconds.
    int framesUntilRunning(CCScene* scene) {
        for (int frame = 1; frame <= 120; ++frame) {
            clock_.tick();
            director_->drawScene();
            NSAutoreleasePool::currentPool()->drain();
            if (director_->runningScene() == scene) return frame;
        }
        return -1;
    }
};

TEST_P(CCTransitionKindsTest, EveryKindHandsOverOnAFixedStepAlsoAtDurationZero) {
    const std::vector<Kind> kinds = allKinds();
    ASSERT_EQ(kinds.size(), 28u);
    CCScene* current = quarterScene();
    director_->runWithScene(current);
    director_->drawScene();
    for (const Kind& kind : kinds) {
        for (float duration : {0.25f, 0.0f}) {
            CCScene* next = quarterScene();
            CCScene* old = current;
            old->retain();
            director_->replaceScene(kind.make(duration, next));
            const int frames = framesUntilRunning(next);
            // Installing, the first step of the actions, the steps of the duration, the hand-over.
            EXPECT_GE(frames, 2) << kind.name << " d=" << duration;
            EXPECT_LE(frames, static_cast<int>(duration * 60) + 5) << kind.name << " d=" << duration;
            EXPECT_TRUE(next->isRunning()) << kind.name;
            EXPECT_FALSE(old->isRunning()) << kind.name;
            old->release();
            EXPECT_TRUE(CCTouchDispatcher::sharedDispatcher()->dispatchEvents()) << kind.name;
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << kind.name;
            director_->drawScene();
            // The incoming scene shows plainly, upright, with no grid or camera left over.
            EXPECT_EQ(shown(100, 240), kRed) << kind.name << " d=" << duration;
            EXPECT_EQ(shown(100, 80), kGreen) << kind.name << " d=" << duration;
            EXPECT_EQ(shown(360, 160), kBlue) << kind.name << " d=" << duration;
            current = next;
        }
    }
}

TEST_P(CCTransitionKindsTest, EveryKindHandsOverWhenNoSceneRanBeforeIt) {
    // Made before any scene runs: there is no outgoing scene to move, hide or curl.
    for (const Kind& kind : allKinds()) {
        CCScene* next = quarterScene();
        director_->runWithScene(kind.make(0.1f, next));
        EXPECT_GT(framesUntilRunning(next), 0) << kind.name;
        director_->end();
        director_->drawScene();
    }
}

INSTANTIATE_TEST_SUITE_P(Projection, CCTransitionKindsTest,
                         ::testing::Values(kCCDirectorProjection2D, kCCDirectorProjection3D));

// Single transitions stepped by a clock the test moves.
class CCTransitionStepsTest : public GridGLTest {
protected:
    bool start(int orientation = kCCDeviceOrientationLandscapeLeft) {
        if (!startDirector(320, 480, 1, orientation != kCCDeviceOrientationPortrait)) return false;
        director_->setDeviceOrientation(orientation);
        director_->setClock(&clock_);
        return true;
    }
    // Runs `from`, installs a transition to `to` and takes the frame that starts its actions.
    void begin(CCScene* from, const Kind& kind, float duration, CCScene* to) {
        director_->runWithScene(from);
        director_->drawScene();
        director_->replaceScene(kind.make(duration, to));
        director_->drawScene();
        director_->drawScene();
    }
    void after(double seconds) {
        clock_.advance(seconds);
        director_->drawScene();
    }
    static CCScene* filled(ccColor4B colour) {
        CCScene* scene = CCScene::node();
        scene->addChild(CCLayerColor::layerWithColor(colour, 480, 320), 0, -1);
        return scene;
    }
    // A square of 30 points at (x, y) that rises by `rise` over `duration`.
    static void addRisingSquare(CCScene* scene, ccColor4B colour, float x, float y, float rise, float duration) {
        CCLayerColor* square = CCLayerColor::layerWithColor(colour, 30, 30);
        square->setPosition(CGPoint{x, y});
        scene->addChild(square, 1, -1);
        square->runAction(CCMoveBy::actionWithDuration(duration, CGPoint{0, rise}));
    }
    platform::ManualClock clock_;
};

constexpr platform::Rgba kYellow{255, 255, 0, 255};

TEST_F(CCTransitionStepsTest, FlipsStartTheIncomingTurnFromTheSideTheirOrientationPicks) {
    ASSERT_TRUE(start());
    // A quarter into the incoming orbit: from 270 turning +90 the eye is at -x (or -y), from 90
    // turning -90 at +x (or +y); either way in front.
    struct Case { Kind kind; float sideX, sideY; };
    const Case cases[] = {
        {oriented<CCTransitionFlipX>("FlipX 1", 1), -1, 0},     {oriented<CCTransitionFlipX>("FlipX 0", 0), 1, 0},
        {oriented<CCTransitionFlipY>("FlipY 0", 0), 0, -1},     {oriented<CCTransitionFlipY>("FlipY 1", 1), 0, 1},
        {oriented<CCTransitionZoomFlipX>("ZoomFlipX 1", 1), -1, 0}, {oriented<CCTransitionZoomFlipY>("ZoomFlipY 0", 0), 0, -1},
    };
    director_->runWithScene(quarterScene());
    director_->drawScene();
    for (const Case& c : cases) {
        CCScene* next = quarterScene();
        director_->replaceScene(c.kind.make(2, next));
        director_->drawScene();
        director_->drawScene();
        after(1.0);   // the outgoing half ends; the incoming orbit starts
        after(0.25);  // a quarter of the incoming orbit
        float x, y, z;
        next->camera()->eyeX(&x, &y, &z);
        const float r = std::sqrt(x * x + y * y + z * z);
        EXPECT_NEAR(x / r, c.sideX * std::sin(3.1415927f / 8 * 3), 0.05) << c.kind.name;
        EXPECT_NEAR(y / r, c.sideY * std::sin(3.1415927f / 8 * 3), 0.05) << c.kind.name;
        EXPECT_NEAR(z / r, std::cos(3.1415927f / 8 * 3), 0.05) << c.kind.name;
        after(1.0);
        after(0);
        ASSERT_EQ(director_->runningScene(), next) << c.kind.name;
    }
}

struct GridShapeCase {
    int orientation;
    Kind kind;
    ccGridSize size;
};

const GridShapeCase kGridShapes[] = {
    {kCCDeviceOrientationLandscapeLeft, plain<CCTransitionTurnOffTiles>("TurnOffTiles"), ccg(18, 12)},
    {kCCDeviceOrientationLandscapeLeft, plain<CCTransitionFadeDown>("FadeDown"), ccg(18, 12)},
    {kCCDeviceOrientationLandscapeLeft, Kind{"PageTurn", [](float d, CCScene* s) {
                                                 return CCTransitionPageTurn::transitionWithDuration(d, s, false);
                                             }},
     ccg(16, 12)},
    {kCCDeviceOrientationPortrait, plain<CCTransitionFadeBL>("FadeBL"), ccg(8, 12)},
    {kCCDeviceOrientationPortrait, Kind{"PageTurn", [](float d, CCScene* s) {
                                            return CCTransitionPageTurn::transitionWithDuration(d, s, false);
                                        }},
     ccg(12, 16)},
};

class CCTransitionGridShapeTest : public CCTransitionStepsTest, public ::testing::WithParamInterface<int> {};

TEST_P(CCTransitionGridShapeTest, TileAndPageGridsFollowTheWindowsShape) {
    const GridShapeCase& c = kGridShapes[GetParam()];
    ASSERT_TRUE(start(c.orientation));
    CCScene* from = filled(ccc4(64, 64, 64, 255));
    begin(from, c.kind, 1, quarterScene());
    ASSERT_NE(from->grid(), nullptr) << c.kind.name;
    EXPECT_EQ(from->grid()->gridSize().x, c.size.x) << c.kind.name;
    EXPECT_EQ(from->grid()->gridSize().y, c.size.y) << c.kind.name;
}

INSTANTIATE_TEST_SUITE_P(Kinds, CCTransitionGridShapeTest, ::testing::Range(0, 5));

TEST_F(CCTransitionStepsTest, CrossFadeBlendsStillsTakenAtItsStart) {
    ASSERT_TRUE(start());
    CCScene* to = filled(ccc4(0, 0, 255, 255));
    addRisingSquare(to, ccc4(0, 255, 0, 255), 200, 145, 100, 1);
    begin(filled(ccc4(255, 0, 0, 255)), plain<CCTransitionCrossFade>("CrossFade"), 1, to);
    after(0.5);
    // Half red, half the incoming picture: its square still where it started (x 200..230, y 145..175).
    const platform::Rgba still = shown(215, 320 - 160), risen = shown(215, 320 - 210), plainPart = shown(60, 160);
    EXPECT_NEAR(still[0], 128, 20);
    EXPECT_NEAR(still[1], 128, 20);
    EXPECT_NEAR(risen[1], 0, 8);
    EXPECT_NEAR(risen[2], 128, 20);
    EXPECT_NEAR(plainPart[0], 128, 20);
    EXPECT_NEAR(plainPart[2], 128, 20);
}

TEST_F(CCTransitionStepsTest, RadialWipeShowsAStillOutgoingOverTheLiveIncoming) {
    ASSERT_TRUE(start());
    CCScene* from = filled(ccc4(255, 0, 0, 255));
    CCScene* to = filled(ccc4(0, 0, 255, 255));
    // Squares on the middle line in both halves of both scenes, all rising 100 points over the wipe.
    for (float x : {60.0f, 390.0f}) {
        addRisingSquare(from, ccc4(0, 255, 0, 255), x, 145, 100, 1);
        addRisingSquare(to, ccc4(255, 255, 0, 255), x, 145, 100, 1);
    }
    begin(from, plain<CCTransitionRadialCCW>("RadialCCW"), 1, to);
    after(0.5);
    // Half the still is wiped away; where it remains, its square has not moved, and where the
    // incoming scene shows, its square has risen 50 points.
    int stillHalves = 0, liveHalves = 0;
    for (float x : {75.0f, 405.0f}) {
        const platform::Rgba start = shown(x, 320 - 160), risen = shown(x, 320 - 210);
        if (start == kGreen && risen == kRed) ++stillHalves;
        if (start == kBlue && risen == kYellow) ++liveHalves;
    }
    EXPECT_EQ(stillHalves, 1);
    EXPECT_EQ(liveHalves, 1);
}

// The game's window shows the RGB565 surface: greys come back within a step of 565.
bool nearGrey(platform::Rgba p) {
    for (int c = 0; c < 3; ++c)
        if (p[c] < 60 || p[c] > 70) return false;
    return true;
}

TEST_F(CCTransitionStepsTest, TileFadeMidpointShowsTheIncomingSceneUpright) {
    ASSERT_TRUE(start());
    // Tiles shrink away from the bottom-left: at half time the incoming scene shows there and at
    // the top left, while the outgoing one still covers the right.
    begin(filled(ccc4(64, 64, 64, 255)), plain<CCTransitionFadeTR>("FadeTR"), 1, quarterScene());
    after(0.5);
    EXPECT_EQ(shown(5, 315), kRed);
    EXPECT_EQ(shown(5, 5), kGreen);
    EXPECT_TRUE(nearGrey(shown(475, 5)));
    EXPECT_TRUE(nearGrey(shown(475, 315)));
}

TEST_F(CCTransitionStepsTest, MoveInMidpointShowsTheIncomingSceneUpright) {
    ASSERT_TRUE(start());
    // Eased out at rate 2: at half time the scene's left edge is at -480 (1 - sqrt(0.5)) = -140.6.
    begin(filled(ccc4(64, 64, 64, 255)), plain<CCTransitionMoveInL>("MoveInL"), 1, quarterScene());
    after(0.5);
    EXPECT_EQ(shown(50, 80), kGreen);
    EXPECT_EQ(shown(50, 240), kRed);
    EXPECT_EQ(shown(200, 160), kBlue);
    EXPECT_TRUE(nearGrey(shown(420, 160)));
}

}  // namespace
}  // namespace glimward::test
