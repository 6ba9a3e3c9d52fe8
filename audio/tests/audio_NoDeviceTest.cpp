// Without a usable sound device the game must carry on silently. OpenAL Soft reads its driver
// list once per process, so each case runs in a fresh child process (a death test re-runs this
// test alone) with the driver list set before any OpenAL call.
#include "AudioTestSupport.h"
#include "audio/CDAudioManager.h"
#include "audio/CDSoundEngine.h"
#include "audio/SimpleAudioEngine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

using namespace audio;
using namespace audiotest;

namespace {

// Runs in the child: exit status 0 when every expectation held, else the number of the failed one.
[[noreturn]] void runWithDrivers(const char* drivers, bool expectFunctioning) {
    setenv("ALSOFT_DRIVERS", drivers, 1);
    int failed = 0;
    {
        ScratchResolver resolver;
        LogCapture log;
        platform::setLogToStderr(false);
        writeTone(scratchFile("beep.caf"), SF_FORMAT_CAF | SF_FORMAT_PCM_16, 0.1);
        writeTone(scratchFile("music.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0.1);
        SimpleAudioEngine* engine = SimpleAudioEngine::sharedEngine();
        bool functioning = engine->audioManager()->soundEngine()->functioning();
        unsigned id = engine->playEffect("beep.caf");
        engine->preloadEffect("beep.caf");
        engine->playBackgroundMusic("music.wav", true);
        engine->pauseBackgroundMusic();
        engine->resumeBackgroundMusic();
        engine->setEffectsVolume(0.5f);
        engine->setMute(true);
        engine->setMute(false);
        audio::tick(1.0f / 60);
        if (functioning != expectFunctioning) failed = 1;
        else if (!functioning && id != kCDMuteResult) failed = 2;
        else if (functioning && (id == kCDMuteResult || id == kCDNoSourceResult)) failed = 3;
        else if (engine->effectsVolume() != 0.5f) failed = 4;
        else if (log.count("no sound device") != (functioning ? 0 : 1)) failed = 5;
        SimpleAudioEngine::end();
    }
    std::error_code ignored;
    std::filesystem::remove_all(scratchDir(), ignored);
    std::fflush(nullptr);
    std::exit(failed);
}

}  // namespace

TEST(AudioWithoutDevice, RunsSilentlyAndSaysSoOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case { const char* drivers; bool functioning; };
    // "null" opens a device that discards output; a bogus list finds no device at all.
    for (const Case& c : {Case{"null", true}, {"no-such-driver", false}}) {
        EXPECT_EXIT(runWithDrivers(c.drivers, c.functioning), ::testing::ExitedWithCode(0), "")
            << "drivers=" << c.drivers;
    }
}
