/*
 * Tests CCImage loading from PNG bytes and raw pixels, and its text rendering. A helper encodes
 * RGBA pixels into a PNG through the platform image, with or without an alpha channel, and pixelAt
 * indexes the four-byte-per-pixel result. The tests cover premultiplication, alpha filling for
 * opaque files, failed loads that keep the earlier contents, and where aligned text lands in a
 * box, measured by render's first inked row and column.
 */
#include "CCImage.h"
#include "FileTestSupport.h"
#include "platform/Image.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace engine;
using testsupport::LogCapture;

namespace {

// Without alpha the file is RGB, as an opaque picture's file is.
std::vector<unsigned char> encodePng(int width, int height, bool alpha, const std::vector<unsigned char>& rgba) {
    // The pixels are read as width x height RGBA quads, row by row.
    platform::Image image{width, height, std::vector<std::uint8_t>(rgba.begin(), rgba.end())};
    std::string png;
    EXPECT_TRUE(image.encodePng(png, alpha));
    return std::vector<unsigned char>(png.begin(), png.end());
}

const unsigned char* pixelAt(CCImage& image, int x, int y) {
    // Each row holds getWidth() pixels of four bytes, and the row index is widened to size_t
    // before multiplying.
    return image.getData() + (static_cast<std::size_t>(y) * image.getWidth() + x) * 4;
}

TEST(CCImage, PngWithAlphaIsPremultiplied) {
    // Premultiplying scales each colour by alpha/255: 200*128/255 is about 100.4, stored as 100,
    // and 100 and 50 become 50 and 25. The opaque second pixel is unchanged.
    const std::vector<unsigned char> png = encodePng(2, 1, true, {200, 100, 50, 128, 10, 20, 30, 255});
    CCImage image;
    ASSERT_TRUE(image.initWithImageData(png.data(), static_cast<int>(png.size()), CCImage::kFmtPng));
    EXPECT_EQ(image.getWidth(), 2);
    EXPECT_EQ(image.getHeight(), 1);
    EXPECT_EQ(image.getBitsPerComponent(), 8);
    EXPECT_TRUE(image.hasAlpha());
    EXPECT_TRUE(image.isPremultipliedAlpha());
    const std::vector<unsigned char> expected = {100, 50, 25, 128, 10, 20, 30, 255};
    EXPECT_EQ(std::vector<unsigned char>(image.getData(), image.getData() + 8), expected);
}

TEST(CCImage, OpaqueImagesGetFullAlphaAndStayUnpremultiplied) {
    // The fourth bytes are zero, but the file is encoded without alpha, so they never reach
    // CCImage. It fills alpha with 255 and does not flag premultiplication.
    const std::vector<unsigned char> png = encodePng(1, 2, false, {1, 2, 3, 0, 250, 251, 252, 0});
    CCImage image;
    ASSERT_TRUE(image.initWithImageData(png.data(), static_cast<int>(png.size()), CCImage::kFmtPng));
    EXPECT_TRUE(image.hasAlpha());
    EXPECT_FALSE(image.isPremultipliedAlpha());
    const std::vector<unsigned char> expected = {1, 2, 3, 255, 250, 251, 252, 255};
    EXPECT_EQ(std::vector<unsigned char>(image.getData(), image.getData() + 8), expected);
}

TEST(CCImage, BadBytesFailAndLeaveTheImageAsItWas) {
    const std::vector<unsigned char> png = encodePng(4, 4, true, std::vector<unsigned char>(64, 9));
    const unsigned char raw[4] = {1, 2, 3, 4};
    CCImage image;
    ASSERT_TRUE(image.initWithRawData(raw, 4, 1, 1, 8));
    // Loading only the first half of the PNG must fail with exactly one log line, and the 1x1 raw
    // image from before keeps its width and its fourth byte 4.
    LogCapture log;
    EXPECT_FALSE(image.initWithImageData(png.data(), static_cast<int>(png.size() / 2)));
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(image.getWidth(), 1);
    EXPECT_EQ(pixelAt(image, 0, 0)[3], 4);
    // Null data and zero length are refused as well.
    EXPECT_FALSE(image.initWithImageData(nullptr, 10));
    EXPECT_FALSE(image.initWithImageData(png.data(), 0));
}

TEST(CCImage, RawDataIsCopiedAndKeepsThePremultipliedFlag) {
    const std::vector<unsigned char> png = encodePng(1, 1, true, {255, 255, 255, 255});
    const unsigned char raw[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    CCImage image;
    ASSERT_TRUE(image.initWithImageData(png.data(), static_cast<int>(png.size())));
    // With kFmtRawData, width 2, height 1 and 8 bits, the eight bytes become two pixels, so
    // pixelAt(1,0)[2] is byte 6, the value 7. The premultiplied flag from the earlier PNG load
    // stays set.
    ASSERT_TRUE(image.initWithImageData(raw, 8, CCImage::kFmtRawData, 2, 1, 8));
    EXPECT_EQ(image.getWidth(), 2);
    EXPECT_TRUE(image.isPremultipliedAlpha());
    EXPECT_EQ(pixelAt(image, 1, 0)[2], 7);
    // A zero width is refused.
    EXPECT_FALSE(image.initWithRawData(raw, 8, 0, 1, 8));
}

// Holds the rendered size, the topmost row and leftmost column with nonzero alpha, and whether
// every inked pixel had r, g and b equal to its alpha, which in premultiplied form means white.
struct Rendered {
    int width = 0, height = 0;
    int firstInkRow = -1, firstInkColumn = -1;
    bool whiteOnly = true;
};

Rendered render(const char* text, int width, int height, CCImage::ETextAlign align, const char* font = "DejaVu Sans") {
    CCImage image;
    Rendered out;
    EXPECT_TRUE(image.initWithString(text, width, height, align, font, 20)) << text;
    EXPECT_TRUE(image.isPremultipliedAlpha());
    out.width = image.getWidth();
    out.height = image.getHeight();
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            const unsigned char* p = pixelAt(image, x, y);
            if (p[3] == 0) {
                continue;
            }
            // Premultiplied white has each colour channel equal to alpha at any coverage, so
            // antialiased edges still pass.
            out.whiteOnly = out.whiteOnly && p[0] == p[3] && p[1] == p[3] && p[2] == p[3];
            if (out.firstInkRow < 0) {
                out.firstInkRow = y;
            }
            // firstInkRow is the first row met scanning downward, while firstInkColumn is the
            // minimum over all rows.
            if (out.firstInkColumn < 0 || x < out.firstInkColumn) {
                out.firstInkColumn = x;
            }
        }
    }
    return out;
}

// The alignment code's low four bits place lines across the box, the high four bits the block down it.
TEST(CCImageText, AlignmentCodesPlaceWhiteTextInTheBox) {
    // A 0 x 0 box gives the text's natural size, and the 200 x 100 box minus that size is the free
    // room. Centre alignment shifts by half the room and right or bottom by all of it, measured
    // against top-left. Columns allow 1.5 pixels of rounding, and rows must match exactly.
    const Rendered natural = render("Hi", 0, 0, CCImage::kAlignCenter);
    EXPECT_TRUE(natural.whiteOnly);
    const Rendered topLeft = render("Hi", 200, 100, CCImage::kAlignTopLeft);
    struct Case {
        CCImage::ETextAlign align;
        int dx, dy;
    };
    const int roomX = 200 - natural.width, roomY = 100 - natural.height;
    for (const Case& c : {Case{CCImage::kAlignCenter, roomX / 2, roomY / 2}, {CCImage::kAlignTopRight, roomX, 0},
                          {CCImage::kAlignBottom, roomX / 2, roomY}, {CCImage::kAlignLeft, 0, roomY / 2}}) {
        const Rendered r = render("Hi", 200, 100, c.align);
        EXPECT_EQ(r.width, 200) << std::hex << c.align;
        EXPECT_NEAR(r.firstInkColumn - topLeft.firstInkColumn, c.dx, 1.5) << std::hex << c.align;
        EXPECT_EQ(r.firstInkRow - topLeft.firstInkRow, c.dy) << std::hex << c.align;
    }
}

TEST(CCImageText, UnknownFontNamesStillDraw) {
    LogCapture log;
    // An unknown font name is logged and the text still draws; null text fails.
    EXPECT_GT(render("fallback", 0, 0, CCImage::kAlignCenter, "NoSuchFont-Engine").width, 0);
    EXPECT_TRUE(log.contains("NoSuchFont-Engine"));
    CCImage image;
    EXPECT_FALSE(image.initWithString(nullptr, 0, 0, CCImage::kAlignCenter, "DejaVu Sans", 16));
}

}  // namespace
