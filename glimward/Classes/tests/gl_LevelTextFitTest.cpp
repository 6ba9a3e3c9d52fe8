// Every text a campaign level shows (hints in the info panel, chat bubbles, signs), drawn as the
// level builds it on the phone and on the pad: no glyph reaches past the width the text is given,
// so none runs out of its panel or bubble, whatever colour markup it holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "BitmapFontCache.h"
#include "CampaignLevels.h"
#include "DirectorGL.h"
#include "labels/CCLabelBMFont.h"
#include "LevelValues.h"
#include "nodes/CCScene.h"
#include "platform/Image.h"
#include "platform/PlistValue.h"
#include "TextArea.h"

namespace glimward::test {
namespace {

struct Device {
    const char* name;
    int width, height, scale;
};

class LevelTextFitTest : public DirectorGLTest, public ::testing::WithParamInterface<Device> {
protected:
    void TearDown() override {
        BitmapFontCache::purgeSharedFontCache();
        CCLabelBMFont::purgeCachedData();
        DirectorGLTest::TearDown();
    }
};

// The loader's width, alignment and font for a text element.
TextArea* levelText(const platform::PlistValue& e) {
    const int maxWidth = levelInt(e, "maxWidth");
    const float width = maxWidth != 0 && !levelBool(e, "tutorial") ? static_cast<float>(maxWidth) : 380;
    const CGPoint align = levelBool(e, "chat") ? CGPoint{0, 0.5f} : CGPoint{0, 1};
    return TextArea::createTextAreaWithString(levelString(e, "textString"), width, 0, align,
                                              levelBool(e, "freeFloating") ? "bigFont.fnt" : "chatFont.fnt");
}

TEST_P(LevelTextFitTest, NoGlyphOfALevelTextReachesPastItsWidth) {
    const Device device = GetParam();
    ASSERT_TRUE(startDirector(device.width, device.height, device.scale));
    const float left = 20, bottom = 60;
    int texts = 0;
    for (const std::string& file : bundledLevelFiles()) {
        platform::PlistValue level;
        ASSERT_TRUE(platform::Plist::readFile(campaignBundle() + "/" + file, level)) << file;
        const platform::PlistValue& container = level.get("textContainer");
        for (size_t i = 0; i < container.size(); ++i) {
            const platform::PlistValue& element = container.at(i);
            const std::string what = device.name + (": " + file) + " " + container.keyAt(i);
            CCScene* scene = CCScene::node();
            TextArea* text = levelText(element);
            ASSERT_NE(text, nullptr) << what;
            text->setAnchorPoint(CGPoint{0, 0});
            text->setPosition(CGPoint{left, bottom});
            scene->addChild(text);
            if (texts == 0) {
                director_->runWithScene(scene);
            } else {
                director_->replaceScene(scene);
            }
            director_->drawScene();
            platform::Image image;
            ASSERT_TRUE(gl_->window().readPixels(image));
            // The box's edges in window pixels; a pixel of filtering is allowed on either side.
            const int from = static_cast<int>(left * device.scale) - 1;
            const int to = static_cast<int>((left + text->textWidth()) * device.scale) + 1;
            int outside = 0, inside = 0, rightmost = -1;
            for (int y = 0; y < image.height; ++y)
                for (int x = 0; x < image.width; ++x) {
                    const std::uint8_t* p = image.pixel(x, y);
                    if (p[0] < 40 && p[1] < 40 && p[2] < 40) continue;
                    if (x < from || x > to) {
                        ++outside;
                    } else {
                        ++inside;
                    }
                    rightmost = std::max(rightmost, x);
                }
            EXPECT_GT(inside, 0) << what << " drew nothing";
            EXPECT_EQ(outside, 0) << what << ": ink reaches pixel " << rightmost << ", the box ends at " << to
                                  << "\n  \"" << element.getString("textString") << "\"";
            ++texts;
        }
    }
    EXPECT_GT(texts, 10);
}

INSTANTIATE_TEST_SUITE_P(Devices, LevelTextFitTest,
                         ::testing::Values(Device{"phone", 480, 320, 2}, Device{"pad", 1024, 768, 1}),
                         [](const ::testing::TestParamInfo<Device>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace glimward::test
