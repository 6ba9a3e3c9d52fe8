// The 16-bit tile sheets (RGBA4444) and opaque backgrounds (RGB565) the bundle ships, drawn by the
// engine texel for pixel in GL, against the 32-bit pictures bundlegen draws from the same manifest
// lines. Tolerances, in 0..255 levels per channel:
// - any one pixel within one step of its form (4444: 17 + rounding; 565: 8 + rounding): the
//   dither never moves a pixel by more than the step it rounds across;
// - every aligned 4 x 4 block's mean within 5 levels (4444) or 2.5 (565): the look of each area holds
//   (measured today: at most 3.9 at the tile sheets' soft edges, 1.9 on the backgrounds);
// - backgrounds (vertical gradients): each band of 4 rows, averaged across the picture, within 1.5
//   levels of the original (measured: at most 0.8), so no band of the gradient stands out; plain
//   rounding to 565 is 4 to 8 levels off on whole bands.
#include <GLES/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"
#include "TextureTestSupport.h"
#include "platform/Plist.h"
#include "platform/PlistValue.h"
#include "tools/bundlegen/FrameArt.h"
#include "tools/bundlegen/Manifest.h"

namespace glimward::test {
namespace {

constexpr int kSide = 1024;

struct Area {
    int x, y, width, height;  // in the page, top left origin
    bundlegen::Image original;
};

struct Errors {
    int pixel = 0;
    double block = 0, band = 0;
};

class BundlePixelFormatsTest : public EngineTest {
protected:
    void SetUp() override {
        gl_ = platform::OffscreenGL::create(platform::GLVersion::ES11, kSide, kSide);
        ASSERT_TRUE(gl_);
        startPixelDrawing(kSide, kSide);
        CCTexture2D::PVRImagesHavePremultipliedAlpha(true);
        std::string error;
        ASSERT_TRUE(bundlegen::loadManifest(GLIMWARD_MANIFEST, manifest_, error)) << error;
    }
    void TearDown() override {
        CCTexture2D::PVRImagesHavePremultipliedAlpha(false);
        CCTextureCache::purgeSharedTextureCache();
        pool_.drain();
        gl_.reset();
        EngineTest::TearDown();
    }

    // The shipped -hd page over black, as the game blends it, its top row at the image's top; its
    // pixel size in `width`, `height`.
    platform::Image drawShipped(const std::string& file, int& width, int& height, CCTexture2DPixelFormat& format) {
        glClear(GL_COLOR_BUFFER_BIT);
        auto* texture = new CCTexture2D();
        const bool loaded = texture->initWithPVRFile(std::string(GLIMWARD_BUNDLE_DIR) + "/" + file);
        EXPECT_TRUE(loaded) << file;
        width = loaded ? int(texture->pixelsWide()) : 0;
        height = loaded ? int(texture->pixelsHigh()) : 0;
        format = texture->pixelFormat();
        if (loaded) texture->drawAtPoint(CGPointMake(0, float(kSide - height)));
        texture->release();
        return gl_->image();
    }

    // Each area's original against the drawn page (image rows from the top).
    static Errors compare(const platform::Image& drawn, const std::vector<Area>& areas, bool bands) {
        Errors e;
        for (const Area& a : areas) {
            auto shipped = [&](int x, int y, int c) { return double(drawn.pixel(a.x + x, a.y + y)[c]); };
            auto original = [&](int x, int y, int c) {
                const bundlegen::Color p = a.original.pixel(x, y);
                const float v = c == 0 ? p.r : c == 1 ? p.g : p.b;
                return std::round(std::clamp(v, 0.0f, 1.0f) * 255.0);
            };
            for (int y = 0; y < a.height; ++y)
                for (int x = 0; x < a.width; ++x)
                    for (int c = 0; c < 3; ++c)
                        e.pixel = std::max(e.pixel, int(std::abs(shipped(x, y, c) - original(x, y, c))));
            for (int by = 0; by + 4 <= a.height; by += 4) {
                for (int bx = 0; bx + 4 <= a.width; bx += 4)
                    for (int c = 0; c < 3; ++c) {
                        double sum = 0;
                        for (int y = by; y < by + 4; ++y)
                            for (int x = bx; x < bx + 4; ++x) sum += shipped(x, y, c) - original(x, y, c);
                        e.block = std::max(e.block, std::abs(sum / 16));
                    }
                if (!bands) continue;
                for (int c = 0; c < 3; ++c) {
                    double sum = 0;
                    for (int y = by; y < by + 4; ++y)
                        for (int x = 0; x < a.width; ++x) sum += shipped(x, y, c) - original(x, y, c);
                    e.band = std::max(e.band, std::abs(sum / (4.0 * a.width)));
                }
            }
        }
        return e;
    }

    const bundlegen::SheetSpec* sheet(const std::string& name) const {
        for (const bundlegen::SheetSpec& s : manifest_.sheets)
            if (s.name == name) return &s;
        return nullptr;
    }
    const bundlegen::FrameSpec* image(const std::string& name) const {
        for (const bundlegen::FrameSpec& s : manifest_.images)
            if (s.name == name) return &s;
        return nullptr;
    }

    bundlegen::Manifest manifest_;
    bundlegen::FrameArt art_{""};
    std::unique_ptr<platform::OffscreenGL> gl_;
};

TEST_F(BundlePixelFormatsTest, SixteenBitTileSheetsDrawWithinAStepOfTheir32BitOriginals) {
    for (const char* name : {"LevelTiles_01", "IceArenaSheet", "CaveSheet"}) {
        SCOPED_TRACE(name);
        const bundlegen::SheetSpec* spec = sheet(name);
        ASSERT_NE(spec, nullptr);
        platform::PlistValue plist;
        ASSERT_TRUE(platform::Plist::readFile(std::string(GLIMWARD_BUNDLE_DIR) + "/" + name + "-hd.plist", plist));
        std::vector<Area> areas;
        for (const bundlegen::FrameSpec& frame : spec->frames) {
            Area a{};
            const std::string rect = plist.get("frames").get(frame.name).getString("textureRect");
            ASSERT_EQ(std::sscanf(rect.c_str(), "{{%d,%d},{%d,%d}}", &a.x, &a.y, &a.width, &a.height), 4) << frame.name;
            std::string error;
            ASSERT_TRUE(art_.draw(frame, 2, a.original, error)) << error;
            ASSERT_EQ(a.original.width(), a.width) << frame.name;
            areas.push_back(std::move(a));
        }
        int width = 0, height = 0;
        CCTexture2DPixelFormat format = kPixelFormatNone;
        const platform::Image drawn = drawShipped(std::string(name) + "-hd.pvr.ccz", width, height, format);
        EXPECT_EQ(format, kPixelFormatRGBA4444);
        const Errors e = compare(drawn, areas, false);
        EXPECT_LE(e.pixel, 19);
        EXPECT_LE(e.block, 5.0);
    }
}

TEST_F(BundlePixelFormatsTest, OpaqueBackgroundsIn565KeepTheirGradientsWithoutBands) {
    int backgrounds = 0;
    for (const bundlegen::FrameSpec& spec : manifest_.images) {
        if (spec.kind != "background" || spec.name.rfind("bg", 0) != 0) continue;
        SCOPED_TRACE(spec.name);
        ++backgrounds;
        Area a{};
        std::string error;
        ASSERT_TRUE(art_.draw(spec, 2, a.original, error)) << error;
        a.width = a.original.width();
        a.height = a.original.height();
        const std::string hd = spec.name.substr(0, spec.name.size() - 8) + "-hd.pvr.ccz";
        int width = 0, height = 0;
        CCTexture2DPixelFormat format = kPixelFormatNone;
        const platform::Image drawn = drawShipped(hd, width, height, format);
        EXPECT_EQ(format, kPixelFormatRGB565);
        ASSERT_EQ(width, a.width);
        ASSERT_EQ(height, a.height);
        const Errors e = compare(drawn, {a}, true);
        EXPECT_LE(e.pixel, 10);
        EXPECT_LE(e.block, 2.5);
        EXPECT_LE(e.band, 1.5);
    }
    EXPECT_GE(backgrounds, 7);
}

}  // namespace
}  // namespace glimward::test
