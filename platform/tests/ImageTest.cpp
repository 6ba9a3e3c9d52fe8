/*
 * Round-trips a small two-colour picture through the PNG and JPEG encoders and
 * platform::decodeImage, checking size, sampled colours and alpha, and checks that an image with
 * nothing in it is refused by the JPEG encoder.
 */
#include "platform/Image.h"
#include "platform/ImageDecoder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Left half red, right half blue, half-transparent bottom row.
platform::Image twoColours() {
    // resize(16, 8) gives 16 columns and 8 rows, so x < 8 picks the red left half and y == 7 the
    // half-transparent bottom row.
    platform::Image image;
    image.resize(16, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            std::uint8_t* p = image.pixel(x, y);
            p[0] = x < 8 ? 255 : 0;
            p[2] = x < 8 ? 0 : 255;
            p[3] = y == 7 ? 128 : 255;
        }
    return image;
}

// Both encoders give bytes the decoder reads back to the same picture (JPEG close to it, no alpha).
TEST(Image, EncodedPicturesDecodeBack) {
    const platform::Image image = twoColours();
    struct Case { const char* name; bool jpeg; int tolerance; bool alpha; };
    for (const Case& c : {Case{"png", false, 0, true}, {"jpeg", true, 12, false}}) {
        SCOPED_TRACE(c.name);
        std::string bytes;
        ASSERT_TRUE(c.jpeg ? image.encodeJpeg(bytes, 100) : image.encodePng(bytes));
        platform::Image decoded;
        bool hasAlpha = false;
        ASSERT_TRUE(platform::decodeImage(bytes.data(), bytes.size(), decoded, &hasAlpha));
        ASSERT_EQ(decoded.width, 16);
        ASSERT_EQ(decoded.height, 8);
        EXPECT_EQ(hasAlpha, c.alpha);
        // Columns 1 and 14 on row 2 sit well inside each colour half, away from the edge between
        // them.
        for (int x : {1, 14}) {
            for (int k = 0; k < 3; ++k)
                EXPECT_LE(std::abs(decoded.pixel(x, 2)[k] - image.pixel(x, 2)[k]), c.tolerance) << x << "/" << k;
        }
        // Row 7 holds alpha 128; the JPEG case is expected to decode it as opaque 255 and report
        // hasAlpha false.
        EXPECT_EQ(decoded.pixel(3, 7)[3], c.alpha ? 128 : 255);
    }
}

TEST(Image, NothingToEncodeIsRefused) {
    // Seeded with text so the test can see that a refused encode also empties the output.
    std::string bytes = "old";
    EXPECT_FALSE(platform::Image().encodeJpeg(bytes, 100));
    EXPECT_TRUE(bytes.empty());
}

}  // namespace
