// The level map's music as a player hears it, recorded through OpenAL Soft's wave output of this
// test's process: it starts from silence and fades in, and choosing a level ends it without a click.
#include <gtest/gtest.h>

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "GameSoundManager.h"
#include "LevelScene.h"
#include "LoadingScene.h"
#include "PlayLayer.h"
#include "PlayScene.h"
#include "ShellGLTest.h"
#include "audio/tests/AudioTestSupport.h"
#include "menus/CCMenu.h"

namespace glimward::test {
namespace {

class LevelSceneMusicTest : public ShellGLTest {
protected:
    static void SetUpTestSuite() { audiotest::renderIntoWaveFile(); }
    static void TearDownTestSuite() {
        std::error_code ignored;
        std::filesystem::remove_all(audiotest::scratchDir(), ignored);
    }
    // Frames of the fixed clock paced to the sound the device has mixed, so the fade never runs
    // ahead of the recording, however loaded the machine.
    void framesInMixedTime(int count) {
        for (int i = 0; i < count; ++i) {
            frames(1);
            audiotest::sleepMixed(1.0 / 60);
        }
    }
};

double peakOf(const std::vector<float>& samples, size_t from, size_t to) {
    double peak = 0;
    for (size_t i = from; i < std::min(to, samples.size()); ++i) peak = std::max(peak, double(std::fabs(samples[i])));
    return peak;
}

// How long one pass of a sound file lasts in seconds, or 0 when it cannot be read.
double lengthOf(const std::string& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) return 0;
    sf_close(file);
    return info.samplerate > 0 ? double(info.frames) / info.samplerate : 0;
}

TEST_F(LevelSceneMusicTest, TheMapsMusicFadesInFromSilenceAndChoosingALevelEndsItWithoutAClick) {
    ASSERT_TRUE(startShell(GLIMWARD_BUNDLE_DIR, false));
    GameSoundManager* sound = GameSoundManager::sharedManager();
    sound->setup();
    ASSERT_NE(sound->soundEngine(), nullptr);
    ASSERT_TRUE(std::filesystem::exists(audiotest::waveOutputPath()))
        << "OpenAL Soft was set up earlier in this process without the wave back end: run this test on its own";
    sound->setBGMusicVolume(1.0f);
    CCScene* scene = CCScene::node();
    LevelScene* map = LevelScene::node();
    ASSERT_TRUE(scene && map);
    scene->addChild(map);
    director_->replaceScene(scene);
    framesInMixedTime(150);

    // The output file is still open; what it holds so far is enough.
    const std::vector<float> faded = audiotest::firstChannelOf(audiotest::waveOutputPath());
    size_t onset = 0;
    while (onset < faded.size() && std::fabs(faded[onset]) <= 1e-4f) ++onset;
    const size_t rate = 22050;
    ASSERT_GT(faded.size(), onset + rate * 13 / 10) << "the music's first 1.3 s were recorded";
    const double first50ms = peakOf(faded, onset, onset + rate / 20);
    const double full = peakOf(faded, onset + rate * 6 / 5, faded.size());
    EXPECT_GT(full, 0.05) << "the music was heard at its volume";
    EXPECT_LT(first50ms, full * 0.1) << "the first 50 ms of the music are well under its volume";

    // A whole pass at full volume holds the music's own largest step; then a level is chosen.
    const auto loop = lengthOf(std::string(GLIMWARD_BUNDLE_DIR) + "/" + GameSoundManager::kMusicFile);
    ASSERT_GT(loop, 0);
    audiotest::sleepMixed(loop);
    map->onPlay(map->menu()->getChildByTag(1));
    framesInMixedTime(30);
    if (LoadingScene* loading = AppDelegate::get()->loadingScene(); loading && loading->layer()->playScene())
        loading->layer()->playScene()->playLayer()->waitForLoader();
    const audiotest::StopSteps steps = audiotest::stopStepsOf(audiotest::firstChannelOf(audiotest::waveOutputPath()));
    EXPECT_GT(steps.own, 0.005) << "the music was recorded";
    EXPECT_LE(steps.atStop, steps.own * 1.02) << "no step where the music stops is larger than the music's own";
    EXPECT_LT(steps.intoSilence, steps.own * 0.1) << "the music ends on a ramp, not on a step to silence";
}

}  // namespace
}  // namespace glimward::test
