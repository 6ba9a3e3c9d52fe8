/*
 * Checks the layer's positional sound gain and its spotlight and particle switches. The gain tests
 * move a source, the camera and the zoom and read back a volume that falls off linearly with
 * distance from the view centre.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PlayWorldTest.h"

namespace glimward::test {
namespace {

using PlayLayerEffectsTest = PlayWorldTest;

TEST_F(PlayLayerEffectsTest, SoundsFadeWithTheirDistanceFromTheView) {
    Block* source = Block::node();
    struct Case {
        float dx, gain;
    };
    // Gain is 1 - distance / 300 from the view centre at (240, 160), never below 0: 150 away gives
    // 0.5, while 300 and 400 away both give 0.
    for (const Case& c : {Case{150, 0.5f}, {0, 1}, {300, 0}, {-400, 0}}) {
        source->setPosition(CGPointMake(240 + c.dx, 160));
        EXPECT_NEAR(layer_->getSoundVolumeForObject(source), c.gain, 1e-5f) << c.dx;
    }
    // No source is the origin: (240, 160) away from the view centre.
    EXPECT_NEAR(layer_->getSoundVolumeForObject(nullptr), 1 - std::hypot(240.0f, 160.0f) / 300, 1e-5f);
    layer_->setCameraPos(CGPointMake(-240, -160));
    // This camera position puts the view centre on the origin, where a missing source sits.
    EXPECT_NEAR(layer_->getSoundVolumeForObject(nullptr), 1, 1e-5f);
    layer_->setZoomValue(100);
    source->setPosition(CGPointMake(195, 0));
    // At zoom 100, half volume comes 195 units from the centre instead of 150.
    EXPECT_NEAR(layer_->getSoundVolumeForObject(source), 0.5f, 1e-5f) << "zoomed out, sounds carry further";
}

TEST_F(PlayLayerEffectsTest, TheSpotlightIsSetUpOnceAndParticlesSwitch) {
    EXPECT_FALSE(layer_->spotlightEnabled());
    layer_->setupSpotlightSystem();
    // A second setup call leaves the spotlight as it was.
    layer_->setupSpotlightSystem();
    EXPECT_TRUE(layer_->spotlightEnabled());
    layer_->hideParticles();
    EXPECT_FALSE(layer_->particlesON());
    layer_->showParticles();
    EXPECT_TRUE(layer_->particlesON());
}

}  // namespace
}  // namespace glimward::test
