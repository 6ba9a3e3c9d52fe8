#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/TGAlib.h"
#include "TgaFiles.h"

namespace glimward::test {
namespace {

namespace fs = std::filesystem;

class TGAlibTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::path(TEST_BINARY_DIR) / "tga" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    std::string write(const std::string& name, const std::vector<uint8_t>& bytes) {
        return writeFile(dir / name, bytes);
    }
    fs::path dir;
};

using Bytes = std::vector<uint8_t>;

TEST_F(TGAlibTest, PixelsComeOutBottomRowFirstInRgbOrder) {
    struct Case {
        const char* name;
        TgaHeader header;
        Bytes data;
        Bytes pixels;  // what the record holds, bottom row first
    };
    const Case cases[] = {
        // 2 x 2, 24 bits, stored bottom row first as B, G, R.
        {"raw24", {2, 2, 2, 24}, {3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        // Descriptor bit 5: the file starts with the top row, which ends up last.
        {"topfirst", {2, 2, 2, 24, 0x20}, {3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10}, {7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6}},
        {"rgba32", {2, 2, 1, 32}, {30, 20, 10, 99, 60, 50, 40, 98}, {10, 20, 30, 99, 40, 50, 60, 98}},
        {"grey8", {3, 3, 1, 8}, {7, 8, 9}, {7, 8, 9}},
        // An image ID field of 3 bytes sits before the pixels.
        {"idfield", {2, 2, 1, 24, 0, "abc"}, {3, 2, 1, 6, 5, 4}, {1, 2, 3, 4, 5, 6}},
        // Run-length: 0x83 repeats one pixel four times.
        {"rle-repeat", {10, 2, 2, 24}, {0x83, 3, 2, 1}, {1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3}},
        // A raw packet of two pixels, then a repeat packet of two.
        {"rle-mixed", {10, 4, 1, 24}, {0x01, 3, 2, 1, 6, 5, 4, 0x81, 9, 8, 7}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 7, 8, 9}},
        // The file ends after two of four pixels: the rest stay zero.
        {"rle-short", {10, 2, 2, 24}, {0x81, 3, 2, 1}, {1, 2, 3, 1, 2, 3, 0, 0, 0, 0, 0, 0}},
        {"rle-top-first", {10, 1, 2, 24, 0x20}, {0x00, 3, 2, 1, 0x00, 6, 5, 4}, {4, 5, 6, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        sImageTGA* info = tgaLoad(write(c.name, tgaBytes(c.header, c.data)).c_str());
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->status, TGA_OK) << c.name;
        EXPECT_EQ(info->topRowFirst, 0) << c.name;
        ASSERT_NE(info->pixels, nullptr) << c.name;
        EXPECT_EQ(Bytes(info->pixels, info->pixels + c.pixels.size()), c.pixels) << c.name;
        tgaDestroy(info);
    }
}

TEST_F(TGAlibTest, StatusTellsWhyAFileIsRefused) {
    struct Case {
        const char* name;
        Bytes file;
        int32_t status;
    };
    const Bytes pixel{1, 2, 3};
    Bytes shortHeader = tgaBytes({2, 1, 1, 24}, pixel);
    shortHeader.resize(10);
    Bytes idPastEnd = tgaBytes({2, 1, 1, 24}, {});
    idPastEnd[0] = 200;
    const Case cases[] = {
        {"colour-mapped", tgaBytes({1, 1, 1, 8}, {0}), TGA_ERROR_INDEXED_COLOR},
        {"rle-colour-mapped", tgaBytes({9, 1, 1, 8}, {0}), TGA_ERROR_UNSUPPORTED_TYPE},
        {"no-image", tgaBytes({0, 1, 1, 24}, pixel), TGA_ERROR_UNSUPPORTED_TYPE},
        {"rle-40-bit", tgaBytes({10, 1, 1, 40}, {0x80, 1, 2, 3, 4, 5}), TGA_ERROR_UNSUPPORTED_TYPE},
        {"zero-width", tgaBytes({2, 0, 1, 24}, pixel), TGA_ERROR_UNSUPPORTED_TYPE},
        {"negative-height", tgaBytes({2, 1, -3, 24}, pixel), TGA_ERROR_UNSUPPORTED_TYPE},
        {"zero-depth", tgaBytes({2, 1, 1, 0}, pixel), TGA_ERROR_UNSUPPORTED_TYPE},
        {"short-header", shortHeader, TGA_ERROR_READING_FILE},
        {"short-pixels", tgaBytes({2, 2, 2, 24}, pixel), TGA_ERROR_READING_FILE},
        {"id-past-end", idPastEnd, TGA_ERROR_READING_FILE},
        // Refused before anything that size is allocated.
        {"huge", tgaBytes({2, 32767, 32767, 32}, pixel), TGA_ERROR_MEMORY},
    };
    for (const Case& c : cases) {
        sImageTGA* info = tgaLoad(write(c.name, c.file).c_str());
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->status, c.status) << c.name;
        tgaDestroy(info);
    }
    sImageTGA* missing = tgaLoad((dir / "nothing-here.tga").c_str());
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->status, TGA_ERROR_FILE_OPEN);
    EXPECT_EQ(missing->pixels, nullptr);
    tgaDestroy(missing);
    tgaDestroy(nullptr);
}

}  // namespace
}  // namespace glimward::test
