// Every texture the Morvane manifest lists loads through the texture cache at content scale 1
// and 2 without a log line, from the bundle the build generated.
#include "textures/CCTexture2D.h"
#include "TextureTestSupport.h"
#include "tools/bundlegen/Manifest.h"

namespace glimward::test {
namespace {

// The parameter is the content scale, 1 or 2, taken from the instantiation at the end of the file.
class BundleTexturesTest : public TextureGLTest, public ::testing::WithParamInterface<int> {};

TEST_P(BundleTexturesTest, EveryListedTextureLoadsQuietly) {
    bundlegen::Manifest manifest;
    std::string error;
    ASSERT_TRUE(bundlegen::loadManifest(GLIMWARD_MANIFEST, manifest, error)) << error;
    CCFileUtils::setBundlePath(GLIMWARD_BUNDLE_DIR);
    const int scale = GetParam();
    // The scale is set before any texture loads, and each texture's resolutionType must then equal
    // it.
    __ccContentScaleFactor = static_cast<float>(scale);
    CCTexture2D::setDefaultAlphaPixelFormat(kPixelFormatRGBA4444);
    CCTexture2D::PVRImagesHavePremultipliedAlpha(true);
    // The configuration is created before the log capture starts, so any line it writes does not
    // count against the textures.
    CCConfiguration::sharedConfiguration();
    std::vector<std::string> names;
    // Sheet textures are named with their texture extension added. Standalone images are used by
    // their listed name.
    for (const bundlegen::SheetSpec& sheet : manifest.sheets) names.push_back(sheet.name + sheet.textureExtension);
    for (const bundlegen::FrameSpec& image : manifest.images) names.push_back(image.name);
    ASSERT_FALSE(names.empty());
    CCTextureCache* cache = CCTextureCache::sharedTextureCache();
    LogLines log;
    for (const std::string& name : names) {
        CCTexture2D* texture = cache->addImage(name);
        ASSERT_TRUE(texture) << name << " at scale " << scale << "\n" << log.all();
        EXPECT_EQ(texture->resolutionType(), scale) << name;
        EXPECT_GT(texture->contentSize().width, 0) << name;
    }
    EXPECT_TRUE(log.lines.empty()) << log.all();
    // Puts back the defaults changed above, so later tests in the same process see them as before.
    CCTexture2D::setDefaultAlphaPixelFormat(kPixelFormatRGBA8888);
    CCTexture2D::PVRImagesHavePremultipliedAlpha(false);
}

INSTANTIATE_TEST_SUITE_P(ContentScale, BundleTexturesTest, ::testing::Values(1, 2));

}  // namespace
}  // namespace glimward::test
