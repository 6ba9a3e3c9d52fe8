#include "CCFontRenderer.h"
#include "CCImage.h"
#include "FileTestSupport.h"

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace engine;
using testsupport::LogCapture;

namespace {

std::vector<unsigned char> encodePng(int width, int height, bool alpha, const std::vector<unsigned char>& pixels) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr));
    std::vector<unsigned char> out(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr));
    out.resize(size);
    return out;
}

std::vector<unsigned char> encodeJpeg(int width, int height, unsigned char r, unsigned char g, unsigned char b) {
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
    for (int x = 0; x < width; ++x) {
        row[x * 3] = r;
        row[x * 3 + 1] = g;
        row[x * 3 + 2] = b;
    }
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<unsigned char> out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

const unsigned char* pixelAt(CCImage& image, int x, int y) {
    return image.getData() + (static_cast<std::size_t>(y) * image.getWidth() + x) * 4;
}

TEST(CCImage, PngWithAlphaIsPremultiplied) {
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
    const std::vector<unsigned char> png = encodePng(1, 2, false, {1, 2, 3, 250, 251, 252});
    const std::vector<unsigned char> jpeg = encodeJpeg(8, 8, 200, 40, 90);
    struct Case {
        const char* label;
        const std::vector<unsigned char>* bytes;
        CCImage::EImageFormat format;
        int width, height;
        unsigned char r, g, b;
        int tolerance;
    };
    // The particle loader passes "unknown"; the bytes tell the kind.
    const Case cases[] = {
        {"png", &png, CCImage::kFmtPng, 1, 2, 1, 2, 3, 0},
        {"jpeg", &jpeg, CCImage::kFmtJpg, 8, 8, 200, 40, 90, 4},
        {"jpeg as unknown", &jpeg, CCImage::kFmtUnKnown, 8, 8, 200, 40, 90, 4},
    };
    for (const Case& c : cases) {
        CCImage image;
        ASSERT_TRUE(image.initWithImageData(c.bytes->data(), static_cast<int>(c.bytes->size()), c.format)) << c.label;
        EXPECT_EQ(image.getWidth(), c.width) << c.label;
        EXPECT_EQ(image.getHeight(), c.height) << c.label;
        EXPECT_TRUE(image.hasAlpha()) << c.label;
        EXPECT_FALSE(image.isPremultipliedAlpha()) << c.label;
        const unsigned char* p = pixelAt(image, 0, 0);
        EXPECT_NEAR(p[0], c.r, c.tolerance) << c.label;
        EXPECT_NEAR(p[1], c.g, c.tolerance) << c.label;
        EXPECT_NEAR(p[2], c.b, c.tolerance) << c.label;
        EXPECT_EQ(p[3], 255) << c.label;
    }
}

TEST(CCImage, BadBytesFailAndLeaveTheImageAsItWas) {
    const std::vector<unsigned char> png = encodePng(4, 4, true, std::vector<unsigned char>(64, 9));
    const std::vector<unsigned char> jpeg = encodeJpeg(16, 16, 1, 2, 3);
    std::vector<unsigned char> hugePng = encodePng(1, 1, true, {0, 0, 0, 0});
    hugePng[16] = 0x7F;  // the IHDR width becomes about two billion
    const std::vector<std::vector<unsigned char>> inputs = {
        {'n', 'o', 'p', 'e'},
        std::vector<unsigned char>(png.begin(), png.begin() + png.size() / 2),
        std::vector<unsigned char>(jpeg.begin(), jpeg.begin() + 20),
        hugePng,
        {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'},
    };
    const unsigned char raw[4] = {1, 2, 3, 4};
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        CCImage image;
        ASSERT_TRUE(image.initWithRawData(raw, 4, 1, 1, 8));
        LogCapture log;
        EXPECT_FALSE(image.initWithImageData(inputs[i].data(), static_cast<int>(inputs[i].size()))) << i;
        EXPECT_EQ(log.lines.size(), 1u) << i;
        EXPECT_EQ(image.getWidth(), 1) << i;
        EXPECT_EQ(pixelAt(image, 0, 0)[3], 4) << i;
    }
    CCImage image;
    EXPECT_FALSE(image.initWithImageData(nullptr, 10));
    EXPECT_FALSE(image.initWithImageData(png.data(), 0));
}

TEST(CCImage, RawDataIsCopiedAndKeepsThePremultipliedFlag) {
    const std::vector<unsigned char> png = encodePng(1, 1, true, {255, 255, 255, 255});
    const unsigned char raw[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    CCImage image;
    ASSERT_TRUE(image.initWithImageData(png.data(), static_cast<int>(png.size())));
    ASSERT_TRUE(image.initWithImageData(raw, 8, CCImage::kFmtRawData, 2, 1, 8));
    EXPECT_EQ(image.getWidth(), 2);
    EXPECT_TRUE(image.isPremultipliedAlpha());
    EXPECT_EQ(pixelAt(image, 1, 0)[2], 7);
    EXPECT_FALSE(image.initWithRawData(raw, 8, 0, 1, 8));
}

struct Rendered {
    int width = 0, height = 0;
    int firstInkRow = -1, firstInkColumn = -1;
    bool whiteOnly = true;
};

Rendered render(const char* text, int width, int height, CCImage::ETextAlign align, float size = 20) {
    CCImage image;
    Rendered out;
    EXPECT_TRUE(image.initWithString(text, width, height, align, "DejaVu Sans", size)) << text;
    EXPECT_TRUE(image.isPremultipliedAlpha());
    out.width = image.getWidth();
    out.height = image.getHeight();
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            const unsigned char* p = pixelAt(image, x, y);
            if (p[3] == 0) {
                continue;
            }
            out.whiteOnly = out.whiteOnly && p[0] == p[3] && p[1] == p[3] && p[2] == p[3];
            if (out.firstInkRow < 0) {
                out.firstInkRow = y;
            }
            if (out.firstInkColumn < 0 || x < out.firstInkColumn) {
                out.firstInkColumn = x;
            }
        }
    }
    return out;
}

TEST(CCImageText, LinesStackAndTheWidestLineSetsTheWidth) {
    const Rendered a = render("A", 0, 0, CCImage::kAlignCenter);
    const Rendered bb = render("BB", 0, 0, CCImage::kAlignCenter);
    const Rendered both = render("A\nBB", 0, 0, CCImage::kAlignCenter);
    EXPECT_GT(bb.width, a.width);
    EXPECT_EQ(both.width, bb.width);
    EXPECT_EQ(both.height, 2 * a.height);
    // A 20-point DejaVu line is about 23 pixels high; "BB" about 27 wide.
    EXPECT_NEAR(a.height, 23, 3);
    EXPECT_NEAR(bb.width, 27, 4);
    EXPECT_TRUE(both.whiteOnly);
}

TEST(CCImageText, VerticalAlignmentOffsetsInsideTheBox) {
    const int lineHeight = render("Hi", 0, 0, CCImage::kAlignCenter).height;
    const Rendered top = render("Hi", 200, 100, CCImage::kAlignTop);
    const Rendered centre = render("Hi", 200, 100, CCImage::kAlignCenter);
    const Rendered bottom = render("Hi", 200, 100, CCImage::kAlignBottom);
    EXPECT_EQ(top.width, 200);
    EXPECT_EQ(top.height, 100);
    EXPECT_EQ(centre.firstInkRow - top.firstInkRow, (100 - lineHeight) / 2);
    EXPECT_EQ(bottom.firstInkRow - top.firstInkRow, 100 - lineHeight);
}

TEST(CCImageText, HorizontalAlignmentPlacesEachLine) {
    const Rendered natural = render("Hi", 0, 0, CCImage::kAlignCenter);
    const Rendered left = render("Hi", 200, 0, CCImage::kAlignLeft);
    const Rendered centre = render("Hi", 200, 0, CCImage::kAlignCenter);
    const Rendered right = render("Hi", 200, 0, CCImage::kAlignRight);
    EXPECT_EQ(left.width, 200);
    EXPECT_EQ(left.height, natural.height);
    EXPECT_NEAR(centre.firstInkColumn - left.firstInkColumn, (200 - natural.width) / 2.0, 1.5);
    EXPECT_NEAR(right.firstInkColumn - left.firstInkColumn, 200 - natural.width, 1.5);
}

TEST(CCImageText, WrapsWordsToTheConstraintWidth) {
    const Rendered oneLine = render("aaa bbb ccc", 0, 0, CCImage::kAlignLeft);
    const Rendered twoWords = render("aaa bbb", 0, 0, CCImage::kAlignLeft);
    const Rendered wrapped = render("aaa bbb ccc", twoWords.width + 1, 0, CCImage::kAlignLeft);
    EXPECT_EQ(wrapped.width, twoWords.width + 1);
    EXPECT_EQ(wrapped.height, 2 * oneLine.height);
    const Rendered narrow = render("abcdefgh", 20, 0, CCImage::kAlignLeft);
    EXPECT_EQ(narrow.width, 20) << "a long word breaks between letters";
    EXPECT_GT(narrow.height, oneLine.height);
}

TEST(CCImageText, UnknownFontFallsBackToDejaVuSans) {
    LogCapture log;
    EXPECT_EQ(CCFontRenderer::shared().familyFor("NoSuchFont-Wide"), "DejaVu Sans");
    EXPECT_TRUE(log.contains("NoSuchFont-Wide"));
    EXPECT_EQ(CCFontRenderer::shared().familyFor("DejaVu Sans Mono"), "DejaVu Sans Mono");
    CCImage image;
    EXPECT_TRUE(image.initWithString("fallback", 0, 0, CCImage::kAlignCenter, "NoSuchFont-Wide", 16));
    EXPECT_FALSE(image.initWithString(nullptr, 0, 0, CCImage::kAlignCenter, "DejaVu Sans", 16));
}

}  // namespace
