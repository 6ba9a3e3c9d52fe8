#include <gtest/gtest.h>

#include "nodes/CCLayer.h"
#include "transitions/CCTransition.h"
#include "DirectorGL.h"

namespace glimward::test {
namespace {

using CCTransitionGLTest = DirectorGLTest;

CCScene* filledScene(ccColor4B colour) {
    CCScene* scene = CCScene::node();
    scene->addChild(CCLayerColor::layerWithColor(colour));
    return scene;
}

// The game's scene change: 0.5 s through black, from a red scene to a blue one.
TEST_F(CCTransitionGLTest, HalfSecondFadeGoesThroughBlack) {
    ASSERT_TRUE(startDirector(32, 48, 1));
    CCDirectorIOS* director = director_;
    platform::ManualClock clock;
    director->setClock(&clock);
    director->runWithScene(filledScene(ccc4(255, 0, 0, 255)));
    director->drawScene();
    director->replaceScene(CCTransitionFade::transitionWithDuration(0.5f, filledScene(ccc4(0, 0, 255, 255))));
    struct Step {
        double dt;
        platform::Rgba shown;
    };
    // Installing, then the first step (which only starts the fade's clock), the middle and the end.
    for (const Step& s : {Step{0, {255, 0, 0, 255}},
                          {0, {255, 0, 0, 255}},
                          {0.25, {0, 0, 0, 255}},
                          {0.125, {0, 0, 127, 255}},
                          {0.125, {0, 0, 255, 255}}}) {
        clock.advance(s.dt);
        director->drawScene();
        const platform::Rgba centre = gl_->pixel(16, 24);
        for (int channel = 0; channel < 4; ++channel)
            EXPECT_NEAR(centre[channel], s.shown[channel], 2) << "channel " << channel << " after +" << s.dt;
    }
}

}  // namespace
}  // namespace glimward::test
