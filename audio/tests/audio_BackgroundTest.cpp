// The sound device sleeps while the game is in the background: minimised, the game's device writes
// nothing, and brought back its music goes on from where it was; the fades the game's own
// background steps begin are heard out before the device stops.
#include "AudioTestSupport.h"
#include "audio/CDAudioManager.h"
#include "audio/CDSoundEngine.h"
#include "audio/SimpleAudioEngine.h"
#include "platform/AppLifecycle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace audio;
using namespace audiotest;

namespace {

using Type = platform::InputEvent::Type;

// The game's own moments: nothing but what a case does as the game enters the background.
struct Moments : platform::AppMoments {
    std::function<void()> enteringBackground;
    void applicationWillResignActive() override {}
    void applicationDidBecomeActive() override {}
    void applicationDidEnterBackground() override {
        if (enteringBackground) enteringBackground();
    }
    void applicationWillEnterForeground() override {}
    void applicationDidReceiveMemoryWarning() override {}
};

void deliver(platform::AppLifecycle& lifecycle, Moments& moments, Type type) {
    platform::InputEvent event;
    event.type = type;
    lifecycle.deliver(event, moments);
}

long long fileBytes(const std::string& path) {
    std::error_code error;
    return static_cast<long long>(std::filesystem::file_size(path, error));
}

// Where the sound ends: the last sample that is not silence, or -1.
long lastSounding(const std::vector<float>& samples) {
    for (size_t i = samples.size(); i-- > 0;)
        if (std::fabs(samples[i]) > 1e-4f) return long(i);
    return -1;
}

class Background : public ::testing::Test {
protected:
    void SetUp() override {
        engine_ = SimpleAudioEngine::sharedEngine();
        ASSERT_TRUE(engine_->audioManager()->soundEngine()->functioning());
    }
    void TearDown() override { SimpleAudioEngine::end(); }

    ScratchResolver resolver_;
    SimpleAudioEngine* engine_ = nullptr;
};

}  // namespace

TEST_F(Background, AMinimisedGamesDeviceWritesNothingAndItsMusicGoesOnFromWhereItWas) {
    // Its level tells where the music is: it rises by about one 16-bit step a sample.
    ASSERT_TRUE(writeRamp(scratchFile("rise.wav"), 2.0, 0.05, 0.95));
    engine_->playBackgroundMusic("rise.wav", false);
    ASSERT_TRUE(recordedSound(0.3)) << "the music was recorded";
    platform::AppLifecycle lifecycle;
    Moments moments;
    deliver(lifecycle, moments, Type::Minimised);
    const PausedRecording paused = pausedRecordingOf(waveOutputPath());
    ASSERT_TRUE(paused.floats) << "the wave output is read as 32-bit floats";
    // Twenty of the device's mix updates: an awake device writes them out as they go.
    sleepMs(1000);
    EXPECT_EQ(fileBytes(waveOutputPath()), paused.bytes) << "written while the game was in the background";

    deliver(lifecycle, moments, Type::Restored);
    // Once the device has written more than the whole paused file, what it wrote first is on disk.
    EXPECT_TRUE(tickUntil([&] { return fileBytes(waveOutputPath()) > paused.bytes; }, 30))
        << "nothing written after the game came back";
    const std::vector<float> after = firstChannelSinceResume(waveOutputPath(), paused, 2205);
    ASSERT_EQ(after.size(), 2205u);
    const std::vector<float>& before = paused.firstChannel;
    const long last = lastSounding(before);
    ASSERT_GT(last, 2205);
    // The music's rise a sample, as recorded over its last 100 ms before the pause.
    const double rise = (before[size_t(last)] - before[size_t(last - 2205)]) / 2205;
    ASSERT_GT(rise, 0.0);
    // From its last 100 ms before the pause on through its first 100 ms after, it rises evenly: a jump
    // back toward the start falls by thousands of rises, a skipped mix update alone climbs by a thousand.
    std::vector<float> heard(before.begin() + (last - 2205), before.begin() + last + 1);
    size_t first = 0;
    while (first < after.size() && std::fabs(after[first]) <= 1e-4f) ++first;
    heard.insert(heard.end(), after.begin() + long(first), after.end());
    ASSERT_GT(heard.size(), 2206u + 1000u) << "the music sounds again after the pause";
    double lowest = 0, highest = 0;
    for (size_t i = 1; i < heard.size(); ++i) {
        lowest = std::min(lowest, double(heard[i] - heard[i - 1]));
        highest = std::max(highest, double(heard[i] - heard[i - 1]));
    }
    EXPECT_GT(lowest, -20 * rise) << "the music went back";
    EXPECT_LT(highest, 20 * rise) << "the music skipped on";
}

// The game's background steps stop its effects, each a fade over one mix update (its music's fade
// begins later, on the music's own worker): the device pauses once that is mixed, so what it
// recorded ends in silence, not mid-fade on a click.
TEST_F(Background, FadesTheGameBeginsAsItLeavesAreHeardOutBeforeTheDeviceSleeps) {
    // A low tone: a cut anywhere but near a zero crossing steps far more than the tone does.
    ASSERT_TRUE(writeTone(scratchFile("low.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0.2, 1, 22050, 0.5, 110));
    engine_->playEffect("low.wav", true);
    ASSERT_TRUE(recordedSound(0.3)) << "the effect was recorded";
    platform::AppLifecycle lifecycle;
    Moments moments;
    moments.enteringBackground = [&] { engine_->stopAllEffects(); };
    deliver(lifecycle, moments, Type::Minimised);
    // The paused device has completed its file: the recording ends where the device stopped.
    const StopSteps steps = stopStepsOf(pausedRecordingOf(waveOutputPath()).firstChannel);
    EXPECT_GT(steps.own, 0.005) << "the tone was recorded";
    EXPECT_LE(steps.atStop, steps.own * 1.02);
    EXPECT_LE(steps.intoSilence, steps.own * 1.02) << "the device stopped mid-fade";
}
