// On the phone (scale 2) a damaged or missing "-hd" file of the bundle falls back, with its partner,
// to the standard pair, which keeps the "-hd" layout: the title's Play button and logo, level 1's
// ground and the HUD's gold text stand where they stand with the whole bundle. Each case runs on a
// copy of the bundle with one "-hd" file cut in half or removed, and compares the mean colour of a
// few boxes of the screen with the whole bundle's.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "GameManager.h"
#include "MenuScene.h"
#include "PlayLayer.h"
#include "PlayScene.h"
#include "SaveTestHome.h"
#include "ShellGLTest.h"
#include "platform/tests/DamagedBundle.h"
#include "platform/Image.h"
#include "platform/LogCapture.h"

namespace glimward::test {
namespace {

using platform::test::Damage;
enum class Screen { kTitle, kLevel };

struct Case {
    const char* file;
    Damage damage;
    Screen screen;
};

// A box of the landscape screen, its centre in points from the bottom left.
struct Spot {
    const char* what;
    float x, y;
};

const std::vector<Spot> kTitleSpots = {
    {"Play button, left", 200, 85}, {"Play button, text", 240, 85}, {"Play button, right", 280, 85},
    {"logo, left", 130, 262},       {"logo, middle", 235, 262},     {"logo, right", 340, 262},
};
const std::vector<Spot> kLevelSpots = {
    {"ground", 190, 20},
    {"ground", 270, 20},
    {"gold text, first digit", 328, 303},
    {"gold text, comma", 342, 298},
    {"gold text, middle", 360, 303},
    {"gold text, last digit", 385, 303},
};
constexpr float kHalfBox = 4;   // points on each side of a box's centre
constexpr int kTolerance = 40;  // per channel: the standard art is softer, not elsewhere

using Colour = std::array<int, 3>;

// What a case saw: the boxes' mean colours and the log lines that matter.
struct Seen {
    std::vector<Colour> colours;
    int fallbackLines = 0;  // lines saying the case's file was passed over
    int missingFrames = 0;  // "Invalid spriteFrameName" lines
};

class DamagedHdArtTest : public ShellGLTest {
protected:
    void TearDown() override {}  // each case's shell lives and ends in a child process

    // The case's screen drawn from its bundle, in a child process: every case starts from empty
    // caches and a fresh GL window, as the game does.
    Seen look(const Case& c) {
        const std::string bundle = testing::TempDir() + "glimward-damaged-hd";
        EXPECT_TRUE(platform::test::copyBundleWithDamage(GLIMWARD_BUNDLE_DIR, bundle, c.file, c.damage)) << c.file;
        int channel[2];
        if (::pipe(channel) != 0) return Seen{};
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(channel[0]);
            const std::vector<int> report = lookHere(bundle, c);
            const ssize_t written = ::write(channel[1], report.data(), report.size() * sizeof(int));
            ::_exit(written == static_cast<ssize_t>(report.size() * sizeof(int)) ? 0 : 1);
        }
        ::close(channel[1]);
        std::vector<int> report;
        int value = 0;
        while (::read(channel[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) report.push_back(value);
        ::close(channel[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the case's run ended badly";
        Seen seen;
        if (report.size() < 2) return seen;
        seen.fallbackLines = report[0];
        seen.missingFrames = report[1];
        for (size_t i = 2; i + 2 < report.size(); i += 3)
            seen.colours.push_back(Colour{report[i], report[i + 1], report[i + 2]});
        return seen;
    }

private:
    // The child's part: the two counts of log lines, then three channels per box.
    std::vector<int> lookHere(const std::string& bundle, const Case& c) {
        std::vector<int> report{0, 0};
        platform::LogCapture log;
        if (!startTurnedShell(bundle, false, 320, 480, 2)) return report;
        c.screen == Screen::kTitle ? showTitle() : showLevel();
        platform::Image image;
        if (!gl_->window().readPixels(image)) return report;
        if (const char* folder = std::getenv("DAMAGED_HD_SHOTS"))
            image.savePng(std::string(folder) + "/" + (*c.file ? c.file : "whole") +
                          (c.damage == Damage::kRemoved ? "-removed" : "") +
                          (c.screen == Screen::kTitle ? "-title" : "-level") + ".png");
        report[0] = log.count(std::string(c.file) + (c.damage == Damage::kCut ? " is damaged" : " is missing"));
        report[1] = log.count("Invalid spriteFrameName");
        for (const Spot& spot : c.screen == Screen::kTitle ? kTitleSpots : kLevelSpots) {
            const Colour colour = meanColour(image, spot);
            report.insert(report.end(), colour.begin(), colour.end());
        }
        return report;
    }

    void showTitle() {
        director_->replaceScene(MenuScene::scene());
        frames(3);
    }

    // Level 1 loaded on the loader thread as the game loads it, with a new slot's gold.
    void showLevel() {
        game_->setPlayerCoins(1000);
        PlayLayer::setLevelSeed(7);
        PlayScene* scene = PlayScene::sceneWithLevel("Level001.plist");
        PlayLayer* layer = scene->playLayer();
        drawUntil([layer] { return layer->loadOutcome() != PlayLayer::LoadOutcome::kLoading; });
        if (layer->loadOutcome() != PlayLayer::LoadOutcome::kLoaded) return;
        scene->initLevel();
        director_->replaceScene(scene);
        frames(2);
        // Past the hero's walk in and the cinematic bars, run but not drawn.
        for (int frame = 0; frame < 240; ++frame) {
            clock_.tick();
            tick(1.0f / 60);
            NSAutoreleasePool::currentPool()->drain();
        }
        frames(1);
    }

    static Colour meanColour(const platform::Image& image, const Spot& spot) {
        const float scale = static_cast<float>(image.width) / 480;
        long sum[3] = {0, 0, 0}, count = 0;
        for (int y = static_cast<int>((320 - spot.y - kHalfBox) * scale); y < (320 - spot.y + kHalfBox) * scale; ++y)
            for (int x = static_cast<int>((spot.x - kHalfBox) * scale); x < (spot.x + kHalfBox) * scale; ++x, ++count)
                for (int k = 0; k < 3; ++k) sum[k] += image.pixel(x, y)[k];
        return Colour{static_cast<int>(sum[0] / count), static_cast<int>(sum[1] / count),
                      static_cast<int>(sum[2] / count)};
    }

    SaveTestHome home_;
};

TEST_F(DamagedHdArtTest, TheStandardPairStandsInAtTheHdLayout) {
    const Seen title = look(Case{"", Damage::kNone, Screen::kTitle});
    const Seen level = look(Case{"", Damage::kNone, Screen::kLevel});
    ASSERT_EQ(title.colours.size(), std::size(kTitleSpots));
    ASSERT_EQ(level.colours.size(), std::size(kLevelSpots));
    const Case cases[] = {
        {"MenuSheet-hd.plist", Damage::kCut, Screen::kTitle},
        {"MenuSheet-hd.pvr.ccz", Damage::kCut, Screen::kTitle},
        {"MenuSheet-hd.plist", Damage::kRemoved, Screen::kTitle},
        {"MenuSheet-hd.pvr.ccz", Damage::kRemoved, Screen::kTitle},
        {"LevelTiles_01-hd.plist", Damage::kCut, Screen::kLevel},
        {"LevelTiles_01-hd.pvr.ccz", Damage::kCut, Screen::kLevel},
        {"goldFont-hd.fnt", Damage::kCut, Screen::kLevel},
        {"goldFont-hd.png", Damage::kCut, Screen::kLevel},
        {"goldFont-hd.fnt", Damage::kRemoved, Screen::kLevel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.damage == Damage::kCut ? " cut in half" : " removed"));
        const Seen seen = look(c);
        const Seen& whole = c.screen == Screen::kTitle ? title : level;
        ASSERT_EQ(seen.colours.size(), whole.colours.size());
        const std::vector<Spot>& spots = c.screen == Screen::kTitle ? kTitleSpots : kLevelSpots;
        for (size_t i = 0; i < seen.colours.size(); ++i)
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(seen.colours[i][k], whole.colours[i][k], kTolerance) << spots[i].what << ", channel " << k;
        EXPECT_EQ(seen.fallbackLines, 1) << "one line says the file was passed over";
        EXPECT_EQ(seen.missingFrames, 0);
    }
}

}  // namespace
}  // namespace glimward::test
