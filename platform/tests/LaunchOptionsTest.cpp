/*
 * Drives LaunchOptions::parse with made-up command lines. An empty line must give the defaults,
 * and a full line must fill every field. Each malformed line must fail with a message naming the
 * culprit and leave the options untouched. Repeated timed screenshots must come out sorted by
 * frame, keeping the last file given for each frame.
 */
#include "platform/LaunchOptions.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

namespace {
// Prepends a program name to fill argv[0], so tests list only the options; args is taken by value,
// so the insert leaves the caller's list alone.
bool parse(std::vector<const char*> args, platform::LaunchOptions& out, std::string& error) {
    args.insert(args.begin(), "game");
    return platform::LaunchOptions::parse(static_cast<int>(args.size()), args.data(), out, error);
}
}  // namespace

TEST(LaunchOptions, DefaultsWithoutArguments) {
    platform::LaunchOptions o;
    std::string error;
    ASSERT_TRUE(parse({}, o, error));
    EXPECT_FALSE(o.headless);
    EXPECT_EQ(o.frames, 0);
    EXPECT_FALSE(o.fixedStep);
    EXPECT_FALSE(o.hasSeed);
    EXPECT_EQ(o.device.name, "phone");
}

TEST(LaunchOptions, ReadsEveryOption) {
    platform::LaunchOptions o;
    std::string error;
    const std::string script = std::string(TEST_BINARY_DIR) + "/in.txt";
    // Parsing checks that the --input file is readable and a regular file, so the script is
    // written first.
    std::ofstream(script) << "0 down 1 1\n";
    // The name=value form is accepted beside a separate value; 4294967295 parses as a seed, while
    // 4294967296 is refused below.
    ASSERT_TRUE(parse({"--headless", "--frames", "120", "--fixed-step", "--input", script.c_str(),
                       "--screenshot=shot.png",
                       "--home", "/tmp/h", "--device", "pad", "--seed", "4294967295"},
                      o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 120);
    EXPECT_TRUE(o.fixedStep);
    EXPECT_EQ(o.inputFile, script);
    EXPECT_EQ(o.screenshotFile, "shot.png");
    EXPECT_EQ(o.homeDir, "/tmp/h");
    EXPECT_EQ(o.device.name, "pad");
    EXPECT_TRUE(o.hasSeed);
    EXPECT_EQ(o.seed, 4294967295u);
}

TEST(LaunchOptions, BadValuesAreRefusedWithAMessage) {
    struct Case { std::vector<const char*> args; const char* mentions; };
    // The mentions text must appear somewhere in the error: missing, zero, negative, malformed or
    // overflowing values, unknown devices and words, unreadable or non-regular input, bad
    // FRAME:FILE pairs and a value on a plain flag.
    const Case cases[] = {
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "0"}, "--frames"},
        {{"--frames", "-3"}, "--frames"},
        {{"--frames", "12x"}, "--frames"},
        {{"--frames", "99999999999999999999"}, "--frames"},
        {{"--seed", "4294967296"}, "--seed"},
        {{"--seed", "abc"}, "--seed"},
        {{"--seed="}, "--seed needs a value"},
        {{"--device", "watch"}, "watch"},
        {{"--input"}, "--input needs a value"},
        {{"--input", "no-such-script.txt"}, "--input: cannot read no-such-script.txt"},
        {{"--input", "/"}, "--input: / is not a regular file"},
        {{"--screenshot-at", "shot.png"}, "--screenshot-at needs FRAME:FILE"},
        {{"--screenshot-at", "12:"}, "--screenshot-at needs FRAME:FILE"},
        {{"--screenshot-at", ":a.png"}, "--screenshot-at needs FRAME:FILE"},
        {{"--screenshot-at", "-1:a.png"}, "--screenshot-at needs FRAME:FILE"},
        {{"--screenshot-at", "1000000001:a.png"}, "--screenshot-at needs FRAME:FILE"},
        {{"--headless=yes"}, "takes no value"},
        {{"--fullscreen"}, "unknown option '--fullscreen'"},
        {{"stray"}, "unknown option 'stray'"},
    };
    for (const Case& c : cases) {
        platform::LaunchOptions o;
        // Every case must leave this non-default value in place, so a failed parse writes no
        // partial results.
        o.frames = 7;
        std::string error;
        EXPECT_FALSE(parse(c.args, o, error)) << c.args[0];
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        EXPECT_EQ(o.frames, 7) << "a refused command line leaves the options as they were";
    }
}

TEST(LaunchOptions, TimedScreenshotsRepeatAndComeOutInFrameOrder) {
    platform::LaunchOptions o;
    std::string error;
    // Frame 20 keeps its later colons in the file name, so FRAME:FILE splits only at the first
    // colon.
    ASSERT_TRUE(parse({"--screenshot-at", "300:late.png", "--screenshot-at=0:first.png", "--screenshot", "end.png",
                       "--screenshot-at", "20:dir:with:colons/mid.png", "--screenshot-at", "300:later.png"},
                      o, error))
        << error;
    ASSERT_EQ(o.timedScreenshots.size(), 3u);
    EXPECT_EQ(o.timedScreenshots[0].frame, 0);
    EXPECT_EQ(o.timedScreenshots[0].file, "first.png");
    EXPECT_EQ(o.timedScreenshots[1].frame, 20);
    EXPECT_EQ(o.timedScreenshots[1].file, "dir:with:colons/mid.png");
    EXPECT_EQ(o.timedScreenshots[2].frame, 300);
    EXPECT_EQ(o.timedScreenshots[2].file, "later.png") << "the last picture given for a frame wins";
    EXPECT_EQ(o.screenshotFile, "end.png") << "the last-frame picture stays its own option";
}
