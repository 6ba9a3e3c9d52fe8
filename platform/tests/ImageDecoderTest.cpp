#include "platform/ImageDecoder.h"
#include "platform/LogCapture.h"

#include <gtest/gtest.h>
#include <jpeglib.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Without alpha the file is RGB, as an opaque picture's file is.
Bytes encodePng(int width, int height, bool alpha, const Bytes& rgba) {
    platform::Image image{width, height, std::vector<std::uint8_t>(rgba.begin(), rgba.end())};
    std::string png;
    EXPECT_TRUE(image.encodePng(png, alpha));
    return Bytes(png.begin(), png.end());
}

Bytes encodeJpeg(int width, int height, unsigned char r, unsigned char g, unsigned char b) {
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
    Bytes row;
    for (int x = 0; x < width; ++x) row.insert(row.end(), {r, g, b});
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

TEST(ImageDecoder, DecodesStraightRgbaAndTellsWhetherTheFileHadAlpha) {
    const Bytes rgba = encodePng(2, 1, true, {200, 100, 50, 128, 10, 20, 30, 255});
    const Bytes rgb = encodePng(1, 2, false, {1, 2, 3, 0, 250, 251, 252, 0});
    const Bytes jpeg = encodeJpeg(8, 8, 200, 40, 90);
    struct Case {
        const char* label;
        const Bytes* bytes;
        int width, height;
        bool hasAlpha;
        unsigned char first[4];
        int tolerance;
    };
    const Case cases[] = {
        {"png with alpha", &rgba, 2, 1, true, {200, 100, 50, 128}, 0},
        {"opaque png", &rgb, 1, 2, false, {1, 2, 3, 255}, 0},
        {"jpeg", &jpeg, 8, 8, false, {200, 40, 90, 255}, 4},
    };
    for (const Case& c : cases) {
        platform::Image image;
        bool hasAlpha = !c.hasAlpha;
        ASSERT_TRUE(platform::decodeImage(c.bytes->data(), c.bytes->size(), image, &hasAlpha)) << c.label;
        EXPECT_EQ(image.width, c.width) << c.label;
        EXPECT_EQ(image.height, c.height) << c.label;
        EXPECT_EQ(hasAlpha, c.hasAlpha) << c.label;
        ASSERT_EQ(image.pixels.size(), static_cast<std::size_t>(c.width * c.height * 4)) << c.label;
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(image.pixels[k], c.first[k], c.tolerance) << c.label << " byte " << k;
    }
}

TEST(ImageDecoder, BadBytesFailWithOneLogLineAndLeaveThePictureAsItWas) {
    const Bytes png = encodePng(4, 4, true, Bytes(64, 9));
    const Bytes jpeg = encodeJpeg(16, 16, 1, 2, 3);
    Bytes hugePng = encodePng(1, 1, true, {0, 0, 0, 0});
    hugePng[16] = 0x7F;  // the IHDR width becomes about two billion
    Bytes tallJpeg = encodeJpeg(8, 8, 1, 2, 3);
    for (std::size_t i = 0; i + 8 < tallJpeg.size(); ++i) {
        // The start-of-frame size becomes 8192 x 8192, four times the limit.
        if (tallJpeg[i] == 0xFF && tallJpeg[i + 1] == 0xC0) {
            tallJpeg[i + 5] = tallJpeg[i + 7] = 0x20;
            tallJpeg[i + 6] = tallJpeg[i + 8] = 0x00;
            break;
        }
    }
    const std::vector<std::pair<const char*, Bytes>> inputs = {
        {"not a picture", {'n', 'o', 'p', 'e'}},
        {"half a png", Bytes(png.begin(), png.begin() + png.size() / 2)},
        {"a jpeg cut short", Bytes(jpeg.begin(), jpeg.begin() + 20)},
        {"a png too wide", hugePng},
        {"a jpeg too large", tallJpeg},
        {"a png signature alone", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}},
        {"nothing", {}},
    };
    for (const auto& input : inputs) {
        platform::Image image;
        image.resize(1, 1);
        image.pixels[3] = 4;
        platform::LogCapture log;
        EXPECT_FALSE(platform::decodeImage(input.second.data(), input.second.size(), image)) << input.first;
        EXPECT_EQ(log.lines.size(), 1u) << input.first;
        EXPECT_EQ(image.width, 1) << input.first;
        EXPECT_EQ(image.pixels[3], 4) << input.first;
    }
}

TEST(ImageDecoder, SizeLimitIsSixteenMegapixelsAndSixteenBitSides) {
    struct Case {
        unsigned long width, height;
        bool allowed;
    };
    for (const Case& c : {Case{1, 1, true}, {0, 5, false}, {4096, 4096, true}, {4097, 4096, false},
                          {65535, 256, true}, {65536, 1, false}})
        EXPECT_EQ(platform::imageSizeAllowed(c.width, c.height), c.allowed) << c.width << "x" << c.height;
}

TEST(ImageDecoder, PremultiplyRoundsEachColourByItsAlpha) {
    std::vector<std::uint8_t> pixels = {200, 100, 50, 128, 10, 20, 30, 255, 90, 90, 90, 0};
    platform::premultiplyAlpha(pixels.data(), 3);
    EXPECT_EQ(pixels, (std::vector<std::uint8_t>{100, 50, 25, 128, 10, 20, 30, 255, 0, 0, 0, 0}));
}

TEST(ImageDecoder, ReadsFilesAndLogsAMissingOne) {
    const Bytes png = encodePng(3, 2, false, Bytes(24, 7));
    const std::string path = testing::TempDir() + "decoder-test.png";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(file);
    std::fwrite(png.data(), 1, png.size(), file);
    std::fclose(file);
    platform::Image image;
    EXPECT_TRUE(platform::decodeImageFile(path, image));
    EXPECT_EQ(image.width, 3);
    std::remove(path.c_str());
    platform::LogCapture log;
    EXPECT_FALSE(platform::decodeImageFile(path, image));
    EXPECT_EQ(log.lines.size(), 1u);
}

}  // namespace
