/*
 * Writes short generated tones with libsndfile into the scratch folder. It checks which containers
 * and sample types the readers accept and which OpenAL format and rate they report, and that
 * broken or missing files fail with one log line naming the file actually tried. It also checks
 * how relative paths pass through the resolver and that queued main-thread work waits for tick().
 */
#include "AudioTestSupport.h"
#include "audio/CDUtilities.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace audio;
using namespace audiotest;

// The names ending in ".wav" go to the wave reader. It takes 8- and 16-bit little-endian PCM,
// including the upper-case "caps.WAV", and refuses 24-bit, big-endian and float samples. Other
// extensions go to the converter, which turns 24-bit stereo CAF into Stereo16 but refuses four
// channels. Every accepted file reports writeTone's default rate of 22050.
TEST(SoundFiles, ReadersAcceptAndRefuseByFormat) {
    struct Case { const char* name; int format; int channels; bool ok; int alFormat; };
    for (const Case& c : {
             Case{"mono16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, true, kCDFormatMono16},
             {"stereo8.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 2, true, kCDFormatStereo8},
             {"caps.WAV", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1, true, kCDFormatMono8},
             {"deep.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 1, false, 0},
             {"big.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16 | SF_ENDIAN_BIG, 1, false, 0},
             {"float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, false, 0},
             {"surround.caf", SF_FORMAT_CAF | SF_FORMAT_PCM_16, 4, false, 0},
             // Other kinds are converted to 16 bits, whatever their depth.
             {"deep.caf", SF_FORMAT_CAF | SF_FORMAT_PCM_24, 2, true, kCDFormatStereo16},
             {"tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, true, kCDFormatMono16},
         }) {
        std::filesystem::create_directories(scratchDir());
        ASSERT_TRUE(writeTone(scratchFile(c.name), c.format, 0.05, c.channels)) << c.name;
        CDAudioData data;
        EXPECT_EQ(CDReadAudioFileForOpenAL(scratchFile(c.name), data), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(data.format, c.alFormat) << c.name;
            EXPECT_EQ(data.sampleRate, 22050) << c.name;
            EXPECT_FALSE(data.bytes.empty()) << c.name;
        }
    }
}

// writeTone makes int(0.05 × 22050) = 1102 frames, so the converter's mono 16-bit output should be
// 1102 × 2 = 2204 bytes.
TEST(SoundFiles, WaveReaderRefusesWhatTheConverterTakes) {
    std::filesystem::create_directories(scratchDir());
    ASSERT_TRUE(writeTone(scratchFile("deep24.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_24, 0.05));
    CDAudioData data;
    EXPECT_FALSE(CDReadWaveFile(scratchFile("deep24.wav"), data));
    EXPECT_TRUE(CDReadConvertedFile(scratchFile("deep24.wav"), data));
    EXPECT_EQ(data.format, kCDFormatMono16);
    EXPECT_EQ(data.bytes.size(), size_t(0.05 * 22050) * 2);
}

// "song.ogg" is the same junk as "junk.caf". Asking for "song.mp3" finds no such file, falls back
// to "song.ogg", and must log only that name. Stderr output is switched off only around the three
// failing reads.
TEST(SoundFiles, CorruptFileIsRefusedWithALogLine) {
    std::filesystem::create_directories(scratchDir());
    {
        std::FILE* f = std::fopen(scratchFile("junk.caf").c_str(), "wb");
        std::fputs("caff but not really", f);
        std::fclose(f);
    }
    std::filesystem::copy_file(scratchFile("junk.caf"), scratchFile("song.ogg"),
                               std::filesystem::copy_options::overwrite_existing);
    LogCapture log;
    platform::setLogToStderr(false);
    CDAudioData data;
    EXPECT_FALSE(CDReadAudioFileForOpenAL(scratchFile("junk.caf"), data));
    EXPECT_FALSE(CDReadAudioFileForOpenAL(scratchFile("absent.caf"), data));
    // Asked as ".mp3", shipped as a broken ".ogg": the line names the broken file.
    EXPECT_FALSE(CDReadAudioFileForOpenAL(scratchFile("song.mp3"), data));
    platform::setLogToStderr(true);
    EXPECT_EQ(log.count("cannot decode sound file " + scratchFile("junk.caf")), 1);
    EXPECT_EQ(log.count("cannot open sound file " + scratchFile("absent.caf")), 1);
    EXPECT_EQ(log.count("cannot decode sound file " + scratchFile("song.ogg")), 1);
    EXPECT_EQ(log.count("song.mp3"), 0);
}

// With no resolver a relative name comes back unchanged. The resolver is reset to null at the end
// so later tests see that default again.
TEST(SoundFiles, PathsGoThroughTheResolverUnlessAbsolute) {
    EXPECT_EQ(CDUtilities::fullPathFromRelativePath("sfx/click.caf"), "sfx/click.caf");
    setPathResolver([](const std::string& n) { return "/bundle/" + n; });
    EXPECT_EQ(CDUtilities::fullPathFromRelativePath("sfx/click.caf"), "/bundle/sfx/click.caf");
    EXPECT_EQ(CDUtilities::fullPathFromRelativePath("/abs/x.wav"), "/abs/x.wav");
    setPathResolver(nullptr);
}

// Queued work runs only inside tick(), and each item runs once: the second tick finds the queue
// empty and leaves the count at 2.
TEST(MainThreadQueue, WorkWaitsForTheTick) {
    int ran = 0;
    runOnMainThread([&] { ++ran; });
    runOnMainThread([&] { ++ran; });
    EXPECT_EQ(ran, 0);
    tick(0.016f);
    EXPECT_EQ(ran, 2);
    tick(0.016f);
    EXPECT_EQ(ran, 2);
}
