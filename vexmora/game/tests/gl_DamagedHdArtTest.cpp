// On a phone with two pixels per point, a damaged or missing "-hd" file of the bundle falls back, with
// its partner, to the standard pair, which keeps the "-hd" layout: the launch sheet's backdrop and
// logo and a text in chatFont stand where they stand with the whole bundle. Each case runs on a copy
// of the bundle with one "-hd" file cut in half or removed, and compares the mean colour of a few
// boxes of the screen, and the box the text's white pixels fill, with the whole bundle's.
#include "GameViewTestSupport.h"
#include "TextArea.h"

#include "CCSprite.h"
#include "platform/tests/DamagedBundle.h"
#include "platform/Image.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

using namespace engine;

namespace {

using platform::test::Damage;

struct Case {
    const char* file;
    Damage damage;
};

// A box of the window, its centre in points from the bottom left.
struct Spot {
    const char* what;
    float x, y;
};

const Spot kSpots[] = {
    {"backdrop, top left", 40, 440},      {"backdrop, bottom right", 280, 40}, {"logo, left", 70, 240},
    {"logo, middle", 160, 240},           {"logo, right", 250, 240},           {"text, first line", 100, 180},
    {"text, first line's end", 230, 180}, {"text, second line", 150, 160},     {"text, third line", 60, 140},
};
constexpr float kHalfBox = 8;   // points on each side of a box's centre
constexpr int kTolerance = 40;  // per channel: the standard art is softer, not elsewhere
const char* const kText = "Do you want to enable Game Center? You can change this anytime.";

using Colour = std::array<int, 3>;

// The box the text's white pixels fill, in points: left, bottom, right, top.
using Box = std::array<int, 4>;
constexpr int kBoxTolerance = 4;  // points: the standard glyphs are softer, not elsewhere

// What a case saw.
struct Seen {
    std::vector<Colour> colours;
    Box text{};
};

struct TestApp : CCApplication {
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

class DamagedHdArtTest : public ::testing::Test {
protected:
    // A copy of the bundle as links, with the case's file cut in half or removed.
    static std::string bundleWith(const Case& c) {
        const std::string bundle = testing::TempDir() + "vexmora-damaged-hd";
        EXPECT_TRUE(platform::test::copyBundleWithDamage(std::string(PROJECT_BUILD_DIR) + "/vexmora/vexmora-bundle",
                                                         bundle, c.file, c.damage))
            << c.file;
        return bundle;
    }

    // The launch screen's backdrop and logo and a text in chatFont, drawn from the bundle: the mean
    // colours of the boxes and the text's box.
    Seen look(const std::string& bundle) {
        Seen seen;
        std::vector<Colour>& colours = seen.colours;
        CCDirector* director = gameviewtest::attachView(app_, clock_, "damaged hd art", 320, 480, false, 2);
        if (!director) {
            ADD_FAILURE() << "no GL view";
            return seen;
        }
        EXPECT_TRUE(director->enableRetinaDisplay(true));
        CCFileUtils::setBundlePath(bundle);
        CCScene* scene = buildScene(director->getWinSize());
        director->runWithScene(scene);
        clock_.advance(1.0 / 60);
        director->mainLoop();
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        scene->visit();
        const int width = 640, height = 960;
        std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        if (const char* folder = std::getenv("DAMAGED_HD_SHOTS")) save(pixels, width, height, folder);
        for (const Spot& spot : kSpots) colours.push_back(meanColour(pixels, width, spot));
        seen.text = whiteBox(pixels, width, height);
        director->setContentScaleFactor(1);
        gameviewtest::detachView(director);
        CCFileUtils::purgeSharedFileUtils();
        return seen;
    }

private:
    static CCScene* buildScene(const CCSize& win) {
        CCScene* scene = CCScene::create();
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("VX_LaunchSheet.plist");
        const CCPoint centre(win.width / 2, win.height / 2);
        for (const char* frame : {"VX_BG.png", "VX_logo_001.png"}) {
            if (CCSprite* sprite = CCSprite::createWithSpriteFrameName(frame)) {
                sprite->setPosition(centre);
                scene->addChild(sprite);
            } else {
                ADD_FAILURE() << frame << " is missing";
            }
        }
        if (TextArea* text = TextArea::create(kText, 240, 0, CCPoint(0, 1), "chatFont.fnt")) {
            text->setPosition(CCPoint(160, 170));
            scene->addChild(text);
        } else {
            ADD_FAILURE() << "no text";
        }
        return scene;
    }

    // Keeps the screen as a PNG in the folder, for a person to look at.
    void save(const std::vector<unsigned char>& pixels, int width, int height, const std::string& folder) {
        platform::Image image;
        image.resize(width, height);
        for (int y = 0; y < height; ++y)
            std::copy_n(&pixels[static_cast<size_t>(height - 1 - y) * width * 4], width * 4, image.pixel(0, y));
        image.savePng(folder + "/vexmora-" + std::to_string(shot_++) + ".png");
    }

    // Only the text is near white: the backdrop is blue and the logo yellow.
    static Box whiteBox(const std::vector<unsigned char>& pixels, int width, int height) {
        Box box{width, height, -1, -1};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const unsigned char* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
                if (std::min({p[0], p[1], p[2]}) < 200) continue;
                box = Box{std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
            }
        return Box{box[0] / 2, box[1] / 2, box[2] / 2, box[3] / 2};
    }

    static Colour meanColour(const std::vector<unsigned char>& pixels, int width, const Spot& spot) {
        long sum[3] = {0, 0, 0}, count = 0;
        for (int y = static_cast<int>((spot.y - kHalfBox) * 2); y < (spot.y + kHalfBox) * 2; ++y)
            for (int x = static_cast<int>((spot.x - kHalfBox) * 2); x < (spot.x + kHalfBox) * 2; ++x, ++count)
                for (int k = 0; k < 3; ++k) sum[k] += pixels[(static_cast<size_t>(y) * width + x) * 4 + k];
        return Colour{static_cast<int>(sum[0] / count), static_cast<int>(sum[1] / count),
                      static_cast<int>(sum[2] / count)};
    }

    TestApp app_;
    platform::ManualClock clock_;
    int shot_ = 0;
};

TEST_F(DamagedHdArtTest, TheStandardPairStandsInAtTheHdLayout) {
    const Seen whole = look(bundleWith(Case{"", Damage::kNone}));
    ASSERT_EQ(whole.colours.size(), std::size(kSpots));
    ASSERT_GT(whole.text[2], whole.text[0]) << "the text shows";
    const Case cases[] = {
        {"VX_LaunchSheet-hd.plist", Damage::kCut},
        {"VX_LaunchSheet-hd.png", Damage::kCut},
        {"VX_LaunchSheet-hd.plist", Damage::kRemoved},
        {"chatFont-hd.fnt", Damage::kCut},
        {"chatFont-hd.png", Damage::kCut},
        {"chatFont-hd.fnt", Damage::kRemoved},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.damage == Damage::kCut ? " cut in half" : " removed"));
        const Seen seen = look(bundleWith(c));
        ASSERT_EQ(seen.colours.size(), whole.colours.size());
        for (size_t i = 0; i < seen.colours.size(); ++i)
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(seen.colours[i][k], whole.colours[i][k], kTolerance) << kSpots[i].what << ", channel " << k;
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(seen.text[k], whole.text[k], kBoxTolerance) << "text box edge " << k;
    }
}

}  // namespace
