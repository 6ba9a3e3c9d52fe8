// A game may end without tearing its audio down: the process's own exit must then still be clean,
// whatever order the library's statics are destroyed in.
#include "AudioTestSupport.h"
#include "audio/SimpleAudioEngine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

TEST(AudioAtExit, AnEngineLeftRunningEndsWithTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("ALSOFT_DRIVERS", "null", 1);
            platform::setLogToStderr(false);
            audio::SimpleAudioEngine::sharedEngine()->setEffectsVolume(0.5f);
            std::fflush(nullptr);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
