// Every sprite sheet the Morvane manifest lists reads at content scale 1 and 2 without a log
// line, from the bundle the build generated: its frames have the listed sizes in points, sit on
// the sheet's texture, and make sprites that go into the sheet's batch.
#include "sprites/CCSprite.h"
#include "sprites/CCSpriteBatchNode.h"
#include "sprites/CCSpriteFrame.h"
#include "sprites/CCSpriteFrameCache.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureAtlas.h"
#include "TextureTestSupport.h"
#include "tools/bundlegen/Manifest.h"

namespace glimward::test {
namespace {

class BundleSheetsTest : public TextureGLTest, public ::testing::WithParamInterface<int> {
protected:
    void TearDown() override {
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        CCTexture2D::setDefaultAlphaPixelFormat(kPixelFormatRGBA8888);
        CCTexture2D::PVRImagesHavePremultipliedAlpha(false);
        TextureGLTest::TearDown();
    }
};

TEST_P(BundleSheetsTest, EverySheetReadsQuietlyWithTheListedFrames) {
    bundlegen::Manifest manifest;
    std::string error;
    ASSERT_TRUE(bundlegen::loadManifest(GLIMWARD_MANIFEST, manifest, error)) << error;
    ASSERT_FALSE(manifest.sheets.empty());
    CCFileUtils::setBundlePath(GLIMWARD_BUNDLE_DIR);
    const int scale = GetParam();
    __ccContentScaleFactor = static_cast<float>(scale);
    // As the game starts.
    CCTexture2D::setDefaultAlphaPixelFormat(kPixelFormatRGBA4444);
    CCTexture2D::PVRImagesHavePremultipliedAlpha(true);
    CCConfiguration::sharedConfiguration();  // its one report line comes before the sheets
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    LogLines log;
    for (const bundlegen::SheetSpec& sheet : manifest.sheets) {
        frames->addSpriteFramesWithFile(sheet.name + ".plist");
        CCTexture2D* texture = CCTextureCache::sharedTextureCache()->textureForKey(
            std::string(GLIMWARD_BUNDLE_DIR) + "/" + sheet.name + sheet.textureExtension);
        ASSERT_NE(texture, nullptr) << sheet.name << " at scale " << scale << "\n" << log.all();
        CCSpriteBatchNode* batch = CCSpriteBatchNode::batchNodeWithTexture(texture);
        for (const bundlegen::FrameSpec& spec : sheet.frames) {
            CCSpriteFrame* frame = frames->spriteFrameByName(spec.name);
            ASSERT_NE(frame, nullptr) << spec.name << " at scale " << scale;
            EXPECT_EQ(frame->texture(), texture) << spec.name;
            EXPECT_NEAR(frame->rect().size.width, spec.width, 1) << spec.name << " at scale " << scale;
            EXPECT_NEAR(frame->rect().size.height, spec.height, 1) << spec.name << " at scale " << scale;
            batch->addChild(CCSprite::spriteWithSpriteFrameName(spec.name));
        }
        batch->visit();
        EXPECT_EQ(batch->textureAtlas()->totalQuads(), sheet.frames.size()) << sheet.name;
    }
    EXPECT_TRUE(log.lines.empty()) << log.all();
}

INSTANTIATE_TEST_SUITE_P(ContentScale, BundleSheetsTest, ::testing::Values(1, 2));

}  // namespace
}  // namespace glimward::test
