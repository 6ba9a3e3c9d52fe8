// Every sound the bundle manifest lists preloads through the audio facade, found in the bundle by
// the engine's file lookup at content scale 1 and 2, without a log line. OpenAL Soft renders into
// a wave file of this process, so no sound card is needed.
#include <gtest/gtest.h>

#include "CCAutoreleasePool.h"
#include "CCFileUtils.h"
#include "audio/AudioHooks.h"
#include "audio/CDAudioManager.h"
#include "audio/CDLongAudioSource.h"
#include "audio/CDSoundEngine.h"
#include "audio/SimpleAudioEngine.h"
#include "platform/LogCapture.h"
#include "tools/bundlegen/Manifest.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace engine;

// A scratch folder for each process under the build directory, which holds the OpenAL config and
// its wave output.
const std::string kScratch = std::string(TEST_BINARY_DIR) + "/bundle-audio-" + std::to_string(::getpid());

class BundleSoundTest : public ::testing::TestWithParam<int> {
protected:
    // Writes an OpenAL Soft config that selects the wave driver at 22050 Hz, sends output.wav into
    // the scratch folder and points ALSOFT_CONF at it, before any SetUp creates the audio engine.
    static void SetUpTestSuite() {
        std::filesystem::create_directories(kScratch);
        const std::string conf = kScratch + "/alsoft.conf";
        std::ofstream(conf) << "drivers=wave\nfrequency=22050\n[wave]\nfile=" << kScratch << "/output.wav\n";
        setenv("ALSOFT_CONF", conf.c_str(), 1);
    }
    static void TearDownTestSuite() {
        std::error_code ignored;
        std::filesystem::remove_all(kScratch, ignored);
    }
    // Pushes a pool and swaps in the built bundle path. The file utils are then purged so the next
    // sharedFileUtils picks up the new bundle and scale. The resolver sends sound names through
    // that lookup, and the log is cleared so only the preloads count.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(
            bundlegen::loadManifest(std::string(TEST_SOURCE_DIR) + "/../../resources/bundle.manifest", manifest, error))
            << error;
        CCPoolManager::sharedPoolManager()->push();
        previousBundle = CCFileUtils::getBundlePath();
        CCFileUtils::setBundlePath(std::string(PROJECT_BUILD_DIR) + "/vexmora/vexmora-bundle");
        CCFileUtils::purgeSharedFileUtils();
        CCFileUtils::setContentScaleFactor(static_cast<float>(GetParam()));
        audio::setPathResolver([](const std::string& name) {
            return CCFileUtils::sharedFileUtils()->resolveFullPath(name.c_str());
        });
        log.lines.clear();  // only what the sounds log
        sound = audio::SimpleAudioEngine::sharedEngine();
        ASSERT_TRUE(sound->audioManager()->soundEngine()->functioning());
    }
    // Undoes SetUp in reverse: the engine ends before the resolver is cleared, scale and bundle
    // are restored, and the pool is popped last.
    void TearDown() override {
        audio::SimpleAudioEngine::end();
        audio::setPathResolver(nullptr);
        CCFileUtils::setContentScaleFactor(1);
        CCFileUtils::setBundlePath(previousBundle);
        CCFileUtils::purgeSharedFileUtils();
        CCPoolManager::sharedPoolManager()->pop();
    }

    bundlegen::Manifest manifest;
    std::string previousBundle;
    platform::LogCapture log;
    audio::SimpleAudioEngine* sound = nullptr;
};

// Manifest entries of kind "music" preload into the background player, which must reach
// kLASLoaded; every other kind is an effect and needs a bound source. Exactly one music entry is
// expected, and no log lines at all.
TEST_P(BundleSoundTest, EveryEffectAndTheMusicPreload) {
    int effects = 0, music = 0;
    for (const bundlegen::SoundSpec& spec : manifest.sounds) {
        if (spec.kind == "music") {
            sound->preloadBackgroundMusic(spec.name);
            const audio::CDLongAudioSource* player = sound->audioManager()->backgroundMusic();
            EXPECT_EQ(player->state(), audio::kLASLoaded) << spec.name;
            ++music;
        } else {
            sound->preloadEffect(spec.name);
            // Preloaded, the effect has a source bound to its sound.
            EXPECT_NE(sound->soundSourceForFile(spec.name), nullptr) << spec.name;
            ++effects;
        }
    }
    EXPECT_GT(effects, 0);
    EXPECT_EQ(music, 1);
    EXPECT_TRUE(log.lines.empty()) << log.all();
}

// Runs the suite at content scale 1 and 2, naming the instances x1 and x2.
INSTANTIATE_TEST_SUITE_P(ContentScale, BundleSoundTest, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) { return "x" + std::to_string(info.param); });

}  // namespace
