#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "nodes/CCLayer.h"
#include "nodes/CCRenderTexture.h"
#include "nodes/CCScene.h"
#include "sprites/CCSprite.h"
#include "DirectorGL.h"
#include "platform/LogCapture.h"
#include "platform/UIImage.h"
#include "platform/ImageDecoder.h"
#include "platform/GLFramebufferApi.h"
#include "platform/SaveCipher.h"

namespace glimward::test {
namespace {

class RenderTextureGLTest : public DirectorGLTest {
protected:
    void TearDown() override {
        for (const std::string& file : written_) std::remove(file.c_str());
        if (!documents_.empty()) rmdir(documents_.c_str());
        CCFileUtils::setDocumentsPath("");
        DirectorGLTest::TearDown();
    }
    // Saved files go to a folder of the test's own.
    std::string useOwnDocuments() {
        char pattern[] = "/tmp/rendertexture-XXXXXX";
        if (!mkdtemp(pattern)) return "";
        documents_ = pattern;
        CCFileUtils::setDocumentsPath(documents_);
        return documents_;
    }
    // Red on the bottom row of pixels, blue above, drawn through begin's projection.
    static void paintRedUnderBlue(CCRenderTexture* target) {
        target->beginWithClear(0, 0, 1, 1);
        CCLayerColor::layerWithColor(ccc4(255, 0, 0, 255), 2, 1)->visit();
        target->end();
    }

    std::string documents_;
    std::vector<std::string> written_;
};

// Sizes are points; the texture is the next powers of two of the pixels; begin draws into the
// used part only and end puts the viewport back.
TEST_F(RenderTextureGLTest, SizesAndViewportFollowTheContentScale) {
    ASSERT_TRUE(startDirector(120, 160, 2));
    CCRenderTexture* target = CCRenderTexture::renderTextureWithWidth(100, 50);
    ASSERT_TRUE(target);
    CCTexture2D* texture = target->texture();
    EXPECT_EQ(texture->pixelsWide(), 256u);
    EXPECT_EQ(texture->pixelsHigh(), 128u);
    EXPECT_FLOAT_EQ(texture->contentSizeInPixels().width, 200);
    EXPECT_FLOAT_EQ(texture->contentSizeInPixels().height, 100);
    EXPECT_EQ(texture->pixelFormat(), kPixelFormatRGBA8888);
    EXPECT_FLOAT_EQ(target->sprite()->scaleY(), -1);
    GLint before[4], during[4], after[4];
    glGetIntegerv(GL_VIEWPORT, before);
    target->begin();
    glGetIntegerv(GL_VIEWPORT, during);
    target->end();
    glGetIntegerv(GL_VIEWPORT, after);
    EXPECT_EQ(during[2], 200);
    EXPECT_EQ(during[3], 100);
    EXPECT_EQ(after[2], before[2]);
    EXPECT_EQ(after[3], before[3]);
}

// The framebuffer bound before (the landscape window's own included) and the clear colour survive
// a clear.
TEST_F(RenderTextureGLTest, ClearKeepsTheBoundFramebufferAndClearColour) {
    for (bool landscape : {false, true}) {
        SCOPED_TRACE(landscape ? "landscape" : "portrait");
        ASSERT_TRUE(startDirector(40, 60, 1, landscape));
        platform::GLFramebufferApi api;
        ASSERT_TRUE(api.load(platform::GLVersion::ES11));
        const GLuint window = gl_->window().renderFramebuffer();
        EXPECT_EQ(api.currentFramebuffer(), window);
        CCRenderTexture* target = CCRenderTexture::renderTextureWithWidth(8, 8);
        ASSERT_TRUE(target);
        EXPECT_EQ(api.currentFramebuffer(), window);
        glClearColor(0.25f, 0.5f, 0.75f, 1);
        target->clear(1, 0, 0, 1);
        EXPECT_EQ(api.currentFramebuffer(), window);
        GLfloat colour[4];
        glGetFloatv(GL_COLOR_CLEAR_VALUE, colour);
        EXPECT_FLOAT_EQ(colour[0], 0.25f);
        EXPECT_FLOAT_EQ(colour[2], 0.75f);
        std::string raw;
        ASSERT_TRUE(target->getUIImageAsDataFromBuffer(kCCImageFormatRawData, raw));
        EXPECT_EQ(static_cast<uint8_t>(raw[0]), 255);
        CCDirector::purgeSharedDirector();
        CCTouchDispatcher::purgeSharedDispatcher();
        CCTextureCache::purgeSharedTextureCache();
    }
}

// Raw data is RGBA, top row first: the bottom row of GL pixels comes last.
TEST_F(RenderTextureGLTest, RawReadBackIsTopRowFirst) {
    ASSERT_TRUE(startDirector(40, 60, 1));
    CCRenderTexture* target = CCRenderTexture::renderTextureWithWidth(2, 2);
    ASSERT_TRUE(target);
    paintRedUnderBlue(target);
    std::string raw;
    ASSERT_TRUE(target->getUIImageAsDataFromBuffer(kCCImageFormatRawData, raw));
    ASSERT_EQ(raw.size(), 16u);
    const std::string blue("\x00\x00\xff\xff", 4), red("\xff\x00\x00\xff", 4);
    EXPECT_EQ(raw, blue + blue + red + red);
    UIImage* image = target->getUIImageFromBuffer();
    ASSERT_TRUE(image && image->CGImage());
    EXPECT_EQ(image->CGImage()->pixels[0], 0);
    EXPECT_EQ(image->CGImage()->pixels[2], 255);
    EXPECT_EQ(image->CGImage()->pixels[8], 255);
}

// A landscape window turns what it shows, not what a texture takes: the texture holds the scene as
// laid out, and the window's drawing after end() is turned again.
TEST_F(RenderTextureGLTest, LandscapeWindowDrawsIntoTheTextureUnturned) {
    struct Case { bool landscape; int shownX, shownY; };
    // The surface's bottom-left 10 x 10 pixels, as each window shows them (from its top left).
    for (const Case& c : {Case{false, 5, 55}, Case{true, 55, 35}}) {
        SCOPED_TRACE(c.landscape ? "landscape" : "portrait");
        ASSERT_TRUE(startDirector(40, 60, 1, c.landscape));
        CCRenderTexture* target = CCRenderTexture::renderTextureWithWidth(4, 2);
        ASSERT_TRUE(target);
        target->beginWithClear(0, 0, 1, 1);
        CCLayerColor::layerWithColor(ccc4(255, 0, 0, 255), 2, 1)->visit();
        target->end();
        std::string raw;
        ASSERT_TRUE(target->getUIImageAsDataFromBuffer(kCCImageFormatRawData, raw));
        const std::string blue("\x00\x00\xff\xff", 4), red("\xff\x00\x00\xff", 4);
        EXPECT_EQ(raw, blue + blue + blue + blue + red + red + blue + blue);

        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        CCLayerColor::layerWithColor(ccc4(0, 255, 0, 255), 10, 10)->visit();
        EXPECT_EQ(gl_->pixel(c.shownX, c.shownY), (platform::Rgba{0, 255, 0, 255}));
        CCDirector::purgeSharedDirector();
        CCTouchDispatcher::purgeSharedDispatcher();
        CCTextureCache::purgeSharedTextureCache();
    }
}

// Shown on screen, the target's sprite puts the texture the right way up.
TEST_F(RenderTextureGLTest, SpriteShowsTheTextureTheRightWayUp) {
    ASSERT_TRUE(startDirector(40, 60, 2));
    CCRenderTexture* target = CCRenderTexture::renderTextureWithWidth(2, 2);
    ASSERT_TRUE(target);
    paintRedUnderBlue(target);
    target->setPosition(ccp(10, 10));
    CCScene* scene = CCScene::node();
    scene->addChild(target);
    director_->runWithScene(scene);
    director_->drawScene();
    platform::Image shot = gl_->image();
    // Scene (10, 10) is the centre; at scale 2 the 4 x 4 pixel square spans x 18..21, rows from the top.
    const int top = shot.height - 1 - 21, bottom = shot.height - 1 - 18;
    EXPECT_EQ(shot.pixel(19, top)[2], 255);
    EXPECT_EQ(shot.pixel(19, bottom)[0], 255);
}

TEST_F(RenderTextureGLTest, SavesIntoDocumentsOnly) {
    ASSERT_TRUE(startDirector(40, 60, 1));
    const std::string documents = useOwnDocuments();
    ASSERT_FALSE(documents.empty());
    CCRenderTexture* target = CCRenderTexture::renderTextureWithWidth(2, 2);
    ASSERT_TRUE(target);
    paintRedUnderBlue(target);
    struct Case { const char* name; int format; };
    for (const Case& c : {Case{"shot.png", kCCImageFormatPNG}, {"shot.jpg", kCCImageFormatJPG}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(target->saveBuffer(c.name, c.format));
        const std::string path = documents + "/" + c.name;
        written_.push_back(path);
        platform::Image image;
        ASSERT_TRUE(platform::decodeImageFile(path, image));
        ASSERT_EQ(image.width, 2);
        EXPECT_NEAR(image.pixel(0, 0)[2], 255, 24);  // top blue
        EXPECT_NEAR(image.pixel(0, 1)[0], 255, 24);  // bottom red
        EXPECT_NEAR(image.pixel(0, 1)[2], 0, 24);
    }
    ASSERT_TRUE(target->saveBuffer("default.jpg"));
    written_.push_back(documents + "/default.jpg");
    std::string bytes;
    ASSERT_TRUE(platform::readFile(documents + "/default.jpg", bytes, platform::kMaxImageFileBytes));
    EXPECT_EQ(bytes.substr(0, 2), std::string("\xff\xd8", 2));
    for (const char* name : {"../escape.png", "/tmp/absolute.png", ""}) {
        platform::LogCapture log;
        EXPECT_FALSE(target->saveBuffer(name, kCCImageFormatPNG)) << name;
        EXPECT_EQ(log.lines.size(), 1u) << log.all();
    }
}

// A 16-bit target draws and clears, but only RGBA8888 can be read back.
TEST_F(RenderTextureGLTest, Rgb565DrawsButCannotBeSaved) {
    ASSERT_TRUE(startDirector(40, 60, 1));
    CCRenderTexture* target = CCRenderTexture::renderTextureWithWidth(4, 4, kPixelFormatRGB565);
    ASSERT_TRUE(target);
    target->clear(0, 1, 0, 1);
    target->setPosition(ccp(10, 10));
    CCScene* scene = CCScene::node();
    scene->addChild(target);
    director_->runWithScene(scene);
    director_->drawScene();
    EXPECT_EQ(gl_->pixel(10, 49)[1], 255);
    std::string data;
    EXPECT_DEATH(target->getUIImageAsDataFromBuffer(kCCImageFormatPNG, data), "only RGBA8888 can be saved as image");
    EXPECT_DEATH(target->saveBuffer("x.png"), "only RGBA8888 can be saved as image");
}

// Luminance-alpha textures cannot be drawn into: the framebuffer is incomplete.
TEST_F(RenderTextureGLTest, IncompleteFramebufferGivesNothing) {
    ASSERT_TRUE(startDirector(40, 60, 1));
    platform::GLFramebufferApi api;
    ASSERT_TRUE(api.load(platform::GLVersion::ES11));
    const GLuint before = api.currentFramebuffer();
    platform::LogCapture log;
    EXPECT_EQ(CCRenderTexture::renderTextureWithWidth(4, 4, kPixelFormatAI88), nullptr);
    ASSERT_EQ(log.lines.size(), 1u) << log.all();
    EXPECT_NE(log.lines[0].find("could not attach texture to framebuffer (status 0x"), std::string::npos)
        << log.lines[0];
    EXPECT_EQ(api.currentFramebuffer(), before);
}

TEST_F(RenderTextureGLTest, A8IsRefused) {
    ASSERT_TRUE(startDirector(40, 60, 1));
    EXPECT_DEATH(CCRenderTexture::renderTextureWithWidth(4, 4, kPixelFormatA8),
                 "only RGB and RGBA formats are valid for a render texture");
}

}  // namespace
}  // namespace glimward::test
