/*
 * Checks the interpolation curves at points whose values are worked out by hand. It also checks
 * that faders drive their target's property, pause the target only when asked, and do nothing once
 * the target is gone, and that an interrupt-target group passes mute and enabled changes to its
 * members.
 */
#include "audio/CDAudioInterruptTargetGroup.h"
#include "audio/CDFloatInterpolator.h"
#include "audio/CDLongAudioSource.h"
#include "audio/CDPropertyModifier.h"
#include "audio/CDSoundEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace audio;

TEST(FloatInterpolator, ShapesAtKnownPoints) {
    struct Case { int type; float start, end, t, expected; };
    const float expRise = std::pow(2.0f, -7.5f) - 0.001f;
    const float expFall = 1.0f - (1.0f - std::pow(2.0f, -2.5f));
    for (const Case& c : {Case{kIT_Linear, 0, 1, 0.25f, 0.25f},
                          {kIT_SCurve, 0, 1, 0.25f, 0.15625f},
                          {kIT_SCurve, 1, 0, 0.5f, 0.5f},
                          {kIT_Exponential, 0, 1, 0.25f, expRise},
                          {kIT_Exponential, 0, 1, 0.0f, 0.0f},
                          {kIT_Exponential, 1, 0, 0.25f, expFall},
                          {kIT_Linear, 0.2f, 0.8f, 1.5f, 0.8f},
                          {kIT_Exponential, 0, 1, 1.0f, 1.0f},
                          {7, 0.5f, 1, 0.5f, 0.0f}}) {
        CDFloatInterpolator interpolator(c.type, c.start, c.end);
        EXPECT_NEAR(interpolator.interpolate(c.t), c.expected, 1e-6f)
            << "type=" << c.type << " t=" << c.t;
    }
}

// At the S-curve's midpoint a fade from 1 to 0 lands exactly on 0.5. Reaching t = 1 sets the end
// volume, but pauses the music only after setStopTargetWhenComplete(true), and only at 1.0, not at
// 0.999.
TEST(PropertyModifier, LongAudioFaderSetsVolumeAndPausesAtTheEnd) {
    CDLongAudioSource music(nullptr);
    CDLongAudioSourceFader fader(&music, kIT_SCurve, 1.0f, 0.0f);
    fader.modify(0.5f);
    EXPECT_FLOAT_EQ(music.volume(), 0.5f);
    EXPECT_FLOAT_EQ(fader._getTargetProperty(), 0.5f);
    fader.modify(1.0f);
    EXPECT_EQ(music.volume(), 0.0f);
    EXPECT_FALSE(music.paused());  // not asked to stop

    fader.setStopTargetWhenComplete(true);
    fader.setEndValue(0.25f);
    fader.modify(0.999f);
    EXPECT_FALSE(music.paused());
    fader.modify(1.0f);
    EXPECT_FLOAT_EQ(music.volume(), 0.25f);
    EXPECT_TRUE(music.paused());
}

// A fade may outlive what it fades (the audio manager ended under it): it then touches nothing.
TEST(PropertyModifier, FadersLetGoOfTargetsThatAreGone) {
    // The faders outlive the music source and sound engine they were given. After both are
    // destroyed, targetAlive() turns false, modify(1.0) must not touch the freed objects, and the
    // reported property reads 0.
    auto music = std::make_unique<CDLongAudioSource>(nullptr);
    auto engine = std::make_unique<CDSoundEngine>();
    CDLongAudioSourceFader musicFader(music.get(), kIT_Linear, 1.0f, 0.0f);
    CDSoundEngineFader engineFader(engine.get(), kIT_Linear, 1.0f, 0.0f);
    CDPropertyModifier* faders[] = {&musicFader, &engineFader};
    for (CDPropertyModifier* fader : faders) {
        fader->setStopTargetWhenComplete(true);
        fader->modify(0.5f);
        EXPECT_TRUE(fader->targetAlive());
        EXPECT_FLOAT_EQ(fader->_getTargetProperty(), 0.5f);
    }
    music.reset();
    engine.reset();
    for (CDPropertyModifier* fader : faders) {
        EXPECT_FALSE(fader->targetAlive());
        fader->modify(1.0f);
        EXPECT_EQ(fader->_getTargetProperty(), 0.0f);
    }
}

namespace {
// Counts each setter call so the test can prove the group skips settings that change nothing.
struct FakeTarget : CDAudioInterruptTarget {
    bool mute_ = false, enabled_ = true;
    int calls = 0;
    bool mute() const override { return mute_; }
    void setMute(bool m) override { mute_ = m; ++calls; }
    bool enabled() const override { return enabled_; }
    void setEnabled(bool e) override { enabled_ = e; ++calls; }
};
}  // namespace

// A member added after setMute(true) takes on the group's current state at once. A repeated
// setMute(false) makes no calls, and a removed member keeps its own enabled state.
TEST(AudioInterruptTargetGroup, ReachesEveryMemberAndNewcomersFollowTheGroup) {
    CDAudioInterruptTargetGroup group;
    FakeTarget a, b, late;
    group.addAudioInterruptTarget(&a);
    group.addAudioInterruptTarget(&b);
    group.setMute(true);
    EXPECT_TRUE(a.mute() && b.mute());
    group.addAudioInterruptTarget(&late);
    EXPECT_TRUE(late.mute());
    group.setMute(false);
    EXPECT_FALSE(a.mute() || b.mute() || late.mute());

    int before = a.calls;
    group.setMute(false);  // no change, no calls
    EXPECT_EQ(a.calls, before);

    group.removeAudioInterruptTarget(&b);
    group.setEnabled(false);
    EXPECT_FALSE(a.enabled());
    EXPECT_TRUE(b.enabled());
}
