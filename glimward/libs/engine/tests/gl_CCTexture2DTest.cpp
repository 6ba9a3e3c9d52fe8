/*
 * Runs CCTexture2D against the live GL context of the TextureGLTest fixture. Textures are built
 * from PNG bytes, raw data, masks and strings, then checked by their reported sizes, formats and
 * pixel bytes, and by what they draw into the frame read back with frame() and pixelAt().
 * KeptTexture copies the pixel buffer handed to releaseData, so a test can inspect the bytes a
 * texture was made from after init returns. Tests that change the default alpha pixel format set
 * it back to RGBA8888 right after init, because that setting applies to every texture made later.
 */
#include <GLES/gl.h>

#include <cstring>

#include "textures/CCTexture2D.h"
#include "TextureTestSupport.h"
#include "platform/UIFont.h"
#include "platform/UIImage.h"

namespace glimward::test {
namespace {

using CCTexture2DTest = TextureGLTest;

// Keeps the pixels it was made from, as the release hook allows.
class KeptTexture : public CCTexture2D {
public:
    // Receives the buffer the texture was built from. It copies pixelsWide × pixelsHigh × bits / 8
    // bytes first (a 128 x 64 RGBA8888 texture gives 32768), so the bytes are kept whatever the
    // base's releaseData then does with the buffer.
    void releaseData(void* data) override {
        const unsigned bytes = pixelsWide() * pixelsHigh() * static_cast<unsigned>(bitsPerPixelForFormat()) / 8;
        kept.assign(static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + bytes);
        CCTexture2D::releaseData(data);
    }
    // Reads the first two kept bytes as one native-endian 16-bit value, which is the first pixel
    // of a 16-bit format; kept must hold at least two bytes.
    uint16_t first16() const {
        uint16_t value;
        std::memcpy(&value, kept.data(), 2);
        return value;
    }
    Bytes kept;
};

// Wraps encoded image bytes in a UIImage for initWithImage.
UIImage* imageOf(const Bytes& png) { return UIImage::imageWithData(png.data(), png.size()); }

// A 100 x 50 image: top half red, bottom half blue; drawn where the caller asks.
TEST_F(CCTexture2DTest, PaddedImageKeepsItsTopLeftCornerAndDrawsAtItsOwnSize) {
    // Rows are written top first, four bytes per pixel: red for rows 0 to 24, blue for rows 25 to
    // 49, and alpha always 255.
    Bytes pixels;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x) pixels.insert(pixels.end(), {static_cast<unsigned char>(y < 25 ? 255 : 0), 0,
                                                                   static_cast<unsigned char>(y < 25 ? 0 : 255), 255});
    CCTexture2D* texture = new CCTexture2D();
    ASSERT_TRUE(texture->initWithImage(imageOf(pngBytes(100, 50, false, pixels))));
    // The sides are padded up to powers of two, 100 to 128 and 50 to 64, while the content size
    // keeps the image's own 100 x 50. The texture coordinates of the far edges are 100 / 128 and
    // 50 / 64, which are both 0.78125.
    EXPECT_EQ(texture->pixelsWide(), 128u);
    EXPECT_EQ(texture->pixelsHigh(), 64u);
    EXPECT_FLOAT_EQ(texture->maxS(), 0.78125f);
    EXPECT_FLOAT_EQ(texture->maxT(), 0.78125f);
    EXPECT_FLOAT_EQ(texture->contentSizeInPixels().width, 100);
    EXPECT_FLOAT_EQ(texture->contentSizeInPixels().height, 50);
    EXPECT_EQ(texture->resolutionType(), 0);

    // The image's bottom-left corner goes at (10, 20), so the image covers x 10 to 109 and y 20 to
    // 69.
    texture->drawAtPoint(CGPoint{10, 20});
    const platform::Image image = frame();
    struct Probe {
        int x, y;
        platform::Rgba colour;
    };
    // The probes sit in pairs on either side of each edge: rows 45 and 44 are the last red row and
    // the first blue row, and the black probes lie one pixel past each side of the drawn area.
    const platform::Rgba red{255, 0, 0, 255}, blue{0, 0, 255, 255}, black{0, 0, 0, 255};
    // GL y grows upwards, so the image's top rows are at y 45 to 69.
    for (const Probe& p : {Probe{10, 69, red}, Probe{109, 45, red}, Probe{10, 20, blue}, Probe{109, 44, blue},
                           Probe{9, 20, black}, Probe{10, 19, black}, Probe{110, 69, black}, Probe{109, 70, black}})
        EXPECT_EQ(pixelAt(image, p.x, p.y), p.colour) << p.x << "," << p.y;
    texture->release();
}

// The content scale is read when contentSize is asked for and is not fixed at init. Set after
// initWithData, it still halves 128 pixels to 64 points, while contentSizeInPixels stays at 128.
TEST_F(CCTexture2DTest, ContentSizeIsInPointsAtTheContentScale) {
    CCTexture2D* texture = new CCTexture2D();
    ASSERT_TRUE(texture->initWithData(nullptr, kPixelFormatRGBA8888, 128, 128, CGSize{128, 128}));
    __ccContentScaleFactor = 2;
    EXPECT_FLOAT_EQ(texture->contentSize().width, 64);
    EXPECT_FLOAT_EQ(texture->contentSize().height, 64);
    EXPECT_FLOAT_EQ(texture->contentSizeInPixels().width, 128);
    texture->release();
}

// The default format decides how an opaque 8-bit image is stored; its alpha stays full in every
// format that has one, so it draws opaque over what is under it.
TEST_F(CCTexture2DTest, OpaqueImagesTakeTheDefaultFormatAndStayOpaque) {
    // packed is the expected first 16-bit pixel and tolerance is how far each drawn channel may
    // stray from the source colour.
    struct Case {
        CCTexture2DPixelFormat format;
        int bits;
        uint16_t packed;  // of (255, 128, 64); 0 for 32-bit
        int tolerance;
    };
    const Bytes png = solidPng(4, 4, 255, 128, 64);
    // The packed values are each channel cut to its bit width. RGB565 turns 255, 128, 64 into 31,
    // 32, 8, packed as 0xFC08. RGBA4444 gives 15, 8, 4 with alpha 15, which is 0xF84F. RGB5A1
    // gives 31, 16, 8 with alpha bit 1, which is 0xFC11. A tolerance of 17 is one 4-bit step, 255
    // / 15.
    for (const Case& c : {Case{kPixelFormatRGBA8888, 32, 0, 0}, {kPixelFormatRGB565, 16, 0xFC08, 8},
                          {kPixelFormatRGBA4444, 16, 0xF84F, 17}, {kPixelFormatRGB5A1, 16, 0xFC11, 8}}) {
        // The frame is cleared to green first, so any alpha below full would let green show
        // through at the probed pixel.
        glClearColor(0, 1, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        CCTexture2D::setDefaultAlphaPixelFormat(c.format);
        KeptTexture* texture = new KeptTexture();
        ASSERT_TRUE(texture->initWithImage(imageOf(png)));
        // The format is fixed when the texture is made. The checks below therefore still see the
        // chosen format, while textures made later get RGBA8888 again.
        CCTexture2D::setDefaultAlphaPixelFormat(kPixelFormatRGBA8888);
        EXPECT_EQ(texture->pixelFormat(), c.format);
        EXPECT_EQ(texture->bitsPerPixelForFormat(), c.bits);
        EXPECT_FALSE(texture->hasPremultipliedAlpha());
        // For the 16-bit formats, the first stored pixel must equal the packed value. For
        // RGBA8888, its four bytes must be the source colour with alpha 255, untouched because
        // hasPremultipliedAlpha is false.
        if (c.packed) EXPECT_EQ(texture->first16(), c.packed) << std::hex << c.format;
        else EXPECT_EQ(Bytes(texture->kept.begin(), texture->kept.begin() + 4), (Bytes{255, 128, 64, 255}));
        texture->drawAtPoint(CGPoint{0, 0});
        // Point (2, 2) lies inside the 4 x 4 texture drawn at the origin.
        const platform::Rgba drawn = pixelAt(frame(), 2, 2);
        EXPECT_NEAR(drawn[0], 255, c.tolerance) << c.format;
        EXPECT_NEAR(drawn[1], 128, c.tolerance) << c.format;
        EXPECT_NEAR(drawn[2], 64, c.tolerance) << c.format;
        texture->release();
    }
}

TEST_F(CCTexture2DTest, ImagesWithAlphaArePremultipliedAndMasksBecomeA8) {
    // A single pixel with alpha 128 is stored premultiplied. Multiplying 200, 100 and 50 by 128 /
    // 255 gives about 100.4, 50.2 and 25.1, stored as 100, 50 and 25, and alpha stays 128.
    const Bytes png = pngBytes(1, 1, true, {200, 100, 50, 128});
    KeptTexture* texture = new KeptTexture();
    ASSERT_TRUE(texture->initWithImage(imageOf(png)));
    EXPECT_TRUE(texture->hasPremultipliedAlpha());
    EXPECT_EQ(Bytes(texture->kept.begin(), texture->kept.begin() + 4), (Bytes{100, 50, 25, 128}));
    texture->release();

    // A mask takes A8 even though the default was just set to RGBA4444. Only the alpha byte of
    // each four-byte pixel is kept, which gives 10 and 250.
    CGImage mask;
    mask.width = 2;
    mask.height = 1;
    mask.pixels = {0, 0, 0, 10, 0, 0, 0, 250};
    mask.isMask = true;
    CCTexture2D::setDefaultAlphaPixelFormat(kPixelFormatRGBA4444);
    texture = new KeptTexture();
    ASSERT_TRUE(texture->initWithImage(UIImage::imageWithCGImage(&mask)));
    CCTexture2D::setDefaultAlphaPixelFormat(kPixelFormatRGBA8888);
    EXPECT_EQ(texture->pixelFormat(), kPixelFormatA8);
    EXPECT_EQ(Bytes(texture->kept.begin(), texture->kept.begin() + 2), (Bytes{10, 250}));
    texture->release();
}

TEST_F(CCTexture2DTest, ImagesLargerThanTheGLAllowsAreRefused) {
    CGImage wide;
    // The image is one pixel wider than the configuration's maximum texture size. This image and a
    // null image are both refused, and each writes exactly one log line.
    wide.width = CCConfiguration::sharedConfiguration()->maxTextureSize() + 1;
    wide.height = 1;
    wide.pixels.assign(static_cast<size_t>(wide.width) * 4, 255);
    CCTexture2D* texture = new CCTexture2D();
    LogLines log;
    EXPECT_FALSE(texture->initWithImage(UIImage::imageWithCGImage(&wide)));
    EXPECT_FALSE(texture->initWithImage(nullptr));
    EXPECT_EQ(log.lines.size(), 2u) << log.all();
    texture->release();
}

// Strings go into power-of-two A8 textures, drawn white from the top of their rectangle.
TEST_F(CCTexture2DTest, StringsFillPowerOfTwoAlphaTextures) {
    KeptTexture* texture = new KeptTexture();
    // A 100 x 20 box pads to 128 x 32, the next powers of two, and the content size stays the size
    // of the box.
    ASSERT_TRUE(texture->initWithString("Hi", CGSize{100, 20}, UITextAlignmentLeft, "DejaVu Sans", 16));
    EXPECT_EQ(texture->pixelsWide(), 128u);
    EXPECT_EQ(texture->pixelsHigh(), 32u);
    EXPECT_FLOAT_EQ(texture->contentSizeInPixels().width, 100);
    EXPECT_FLOAT_EQ(texture->contentSizeInPixels().height, 20);
    EXPECT_EQ(texture->pixelFormat(), kPixelFormatA8);
    // Scans the kept A8 bytes row by row from row 0 at the top. inkLeft starts at 128, so a string
    // that drew nothing fails the left check. inkBottom is the lowest row holding any ink, and it
    // must stay above row 20, where the box ends.
    int inkLeft = 128, inkBottom = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 128; ++x)
            if (texture->kept[y * 128 + x]) {
                inkLeft = std::min(inkLeft, x);
                inkBottom = std::max(inkBottom, y);
            }
    EXPECT_LT(inkLeft, 5) << "left aligned";
    EXPECT_LT(inkBottom, 20) << "nothing drawn below the rectangle";
    texture->release();

    // Measured: the texture's content is the string's own size.
    texture = new KeptTexture();
    // The overload without a box measures the string itself. An unknown font name still yields a
    // texture, whose measured width is over 20 pixels and fits within the padded width.
    ASSERT_TRUE(texture->initWithString("Hello", "NoSuchFont", 16));
    EXPECT_GT(texture->contentSizeInPixels().width, 20);
    EXPECT_LE(texture->contentSizeInPixels().width, texture->pixelsWide());
    texture->release();
}

TEST_F(CCTexture2DTest, DescriptionNamesTheTexture) {
    CCTexture2D* texture = new CCTexture2D();
    // A 64 x 32 texture with 48 x 32 content gives coordinates 48 / 64 and 32 / 32, which print
    // with two decimals as 0.75 and 1.00.
    ASSERT_TRUE(texture->initWithData(nullptr, kPixelFormatRGBA4444, 64, 32, CGSize{48, 32}));
    const std::string text = texture->description();
    EXPECT_EQ(text.find("<CCTexture2D = "), 0u) << text;
    EXPECT_NE(text.find(" | Name = " + std::to_string(texture->name()) + " | Dimensions = 64x32 | Coordinates = (0.75, 1.00)>"),
              std::string::npos)
        << text;
    texture->release();
}

TEST_F(CCTexture2DTest, FilterAndMipmapRulesGuardNonPowerOfTwoTextures) {
    CCTexture2D* texture = new CCTexture2D();
    // The width of 100 is not a power of two, so REPEAT wrapping and generateMipmap both stop the
    // program, while setAliasTexParameters runs through. An RGB888 upload stops the program as
    // well.
    ASSERT_TRUE(texture->initWithData(nullptr, kPixelFormatRGBA8888, 100, 64, CGSize{100, 64}));
    texture->setAliasTexParameters();
    EXPECT_DEATH(texture->setTexParameters(ccTexParams{GL_LINEAR, GL_LINEAR, GL_REPEAT, GL_CLAMP_TO_EDGE}),
                 "GL_CLAMP_TO_EDGE should be used in NPOT textures");
    EXPECT_DEATH(texture->generateMipmap(), "Mimpap texture only works in POT textures");
    EXPECT_DEATH(texture->initWithData(nullptr, kPixelFormatRGB888, 4, 4, CGSize{4, 4}), "cannot be uploaded raw");
    // A default-constructed texture reports format 0, which bitsPerPixelForFormat does not
    // recognise.
    EXPECT_DEATH(CCTexture2D().bitsPerPixelForFormat(), "bitsPerPixelForFormat: 0, unrecognised pixel format");
    texture->release();
}

TEST_F(CCTexture2DTest, MipmapsOfAPowerOfTwoTextureDrawAtHalfSize) {
    Bytes pixels;
    // The 64 x 64 solid green image has a full mipmap chain. Drawn into a 16 x 16 rectangle, it is
    // minified through its levels with GL_LINEAR_MIPMAP_NEAREST; since the source is solid, every
    // level must give the same green and raise no GL error.
    for (int i = 0; i < 64 * 64; ++i) pixels.insert(pixels.end(), {0, 200, 0, 255});
    CCTexture2D* texture = new CCTexture2D();
    ASSERT_TRUE(texture->initWithImage(imageOf(pngBytes(64, 64, false, pixels))));
    texture->generateMipmap();
    texture->setTexParameters(ccTexParams{GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR, GL_REPEAT, GL_REPEAT});
    texture->drawInRect(CGRect{CGPoint{0, 0}, CGSize{16, 16}});
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(pixelAt(frame(), 8, 8), (platform::Rgba{0, 200, 0, 255}));
    texture->release();
}

}  // namespace
}  // namespace glimward::test
