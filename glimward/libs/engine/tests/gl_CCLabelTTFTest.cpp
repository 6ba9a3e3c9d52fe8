#include <gtest/gtest.h>

#include "labels/CCLabelTTF.h"
#include "textures/CCTexture2D.h"
#include "GLCanvas.h"
#include "platform/LogCapture.h"
#include "platform/UIFont.h"

namespace glimward::test {
namespace {

class LabelTTFGLTest : public GLCanvasTest {};

// The text is drawn at pixel size and shown at its point size.
TEST_F(LabelTTFGLTest, DrawsAtPixelSizeAndShowsPointSize) {
    __ccContentScaleFactor = 2;
    CCLabelTTF* label = CCLabelTTF::labelWithString("Hello", "DejaVu Sans", 12);
    ASSERT_TRUE(label);
    EXPECT_FLOAT_EQ(label->fontSize(), 24);
    const CGSize measured = UIFont::fontWithName("DejaVu Sans", 24)->sizeWithString("Hello");
    ASSERT_GT(measured.width, 0);
    EXPECT_FLOAT_EQ(label->contentSize().width, measured.width / 2);
    EXPECT_FLOAT_EQ(label->contentSize().height, measured.height / 2);
    EXPECT_FLOAT_EQ(label->texture()->contentSizeInPixels().width, measured.width);
    EXPECT_NE(label->description().find(" | FontSize = 24.0>"), std::string::npos) << label->description();
}

// A box of 100 x 20 points at scale 2 is 200 x 40 pixels in a 256 x 64 texture.
TEST_F(LabelTTFGLTest, DimensionsSizeTheTextureAndTheRectangle) {
    __ccContentScaleFactor = 2;
    CCLabelTTF* label = CCLabelTTF::labelWithString("Score", CGSizeMake(100, 20), UITextAlignmentCenter,
                                                    "DejaVu Sans", 12);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->texture()->pixelsWide(), 256u);
    EXPECT_EQ(label->texture()->pixelsHigh(), 64u);
    EXPECT_TRUE(CGRectEqualToRect(label->textureRect(), CGRectMake(0, 0, 100, 20)));
    EXPECT_FLOAT_EQ(label->contentSize().width, 100);
}

// A new string gets a new texture; the old one goes when nothing else holds it.
TEST_F(LabelTTFGLTest, ChangingTheStringReplacesTheTexture) {
    CCLabelTTF* label = CCLabelTTF::labelWithString("1", "DejaVu Sans", 20);
    ASSERT_TRUE(label);
    CCTexture2D* first = label->texture();
    first->retain();
    label->setString("1000");
    EXPECT_NE(label->texture(), first);
    EXPECT_EQ(first->retainCount(), 1u);
    EXPECT_GT(label->contentSize().width, first->contentSize().width);
    first->release();
    EXPECT_EQ(label->string(), "1000");
    // Nothing to draw: no texture, an empty rectangle and nothing logged.
    platform::LogCapture log;
    label->setString("");
    EXPECT_TRUE(log.lines.empty()) << log.all();
    EXPECT_EQ(label->texture(), nullptr);
    EXPECT_TRUE(CGRectEqualToRect(label->textureRect(), CGRectZero));
    label->visit();
}

// Drawn white on black, the glyphs light pixels inside the label and none outside it.
TEST_F(LabelTTFGLTest, RendersTheText) {
    CCLabelTTF* label = CCLabelTTF::labelWithString("III", "DejaVu Sans", 24);
    ASSERT_TRUE(label);
    label->setAnchorPoint(ccp(0, 0));
    label->visit();
    canvas_->capture();
    const CGSize size = label->contentSize();
    int lit = 0;
    for (int y = 0; y < static_cast<int>(size.height); ++y)
        for (int x = 0; x < static_cast<int>(size.width); ++x) lit += canvas_->lit(x, y);
    EXPECT_GT(lit, 20);
    EXPECT_FALSE(canvas_->lit(static_cast<int>(size.width) + 4, 4));
    EXPECT_FALSE(canvas_->lit(4, static_cast<int>(size.height) + 4));
}

TEST_F(LabelTTFGLTest, UnknownFontFallsBackWithOneLogLine) {
    platform::LogCapture log;
    CCLabelTTF* label = CCLabelTTF::labelWithString("Text", "No Such Font Anywhere", 14);
    ASSERT_TRUE(label);
    EXPECT_GT(label->contentSize().width, 0);
    EXPECT_EQ(log.lines.size(), 1u) << log.all();
}

TEST_F(LabelTTFGLTest, PlainInitIsRefused) {
    EXPECT_DEATH((new CCLabelTTF())->init(), "CCLabelTTF: Init not supported. Use initWithString");
}

}  // namespace
}  // namespace glimward::test
