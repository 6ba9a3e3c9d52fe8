/*
 * Checks platform::convertPixels, which turns RGBA8888 rows into each PixelLayout, premultiplying
 * by alpha on the way when asked, either into a separate buffer or in place over its own input.
 * The tests pin exact rounding over every colour and alpha pair, the bit packing of each layout at
 * both ends of a row long enough for vector loops, and that a long row converted in place gives
 * the same bytes as a separate buffer.
 */
#include "platform/PixelConversion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using platform::PixelLayout;

TEST(PixelConversion, PremultiplyingRoundsEveryColourAndAlphaToNearest) {
    // Every colour byte under every alpha, converted apart and in place.
    std::vector<std::uint8_t> rgba;
    // Red takes every byte value while green and blue follow from it, so each alpha meets 256
    // colours: 65,536 pixels in all.
    for (unsigned int colour = 0; colour < 256; ++colour)
        for (unsigned int alpha = 0; alpha < 256; ++alpha)
            rgba.insert(rgba.end(), {std::uint8_t(colour), std::uint8_t(255 - colour), std::uint8_t(colour / 2),
                                     std::uint8_t(alpha)});
    const std::size_t count = rgba.size() / 4;
    std::vector<std::uint8_t> apart(rgba.size());
    platform::convertPixels(rgba.data(), count, PixelLayout::RGBA8888, true, apart.data());
    std::vector<std::uint8_t> inPlace = rgba;
    platform::convertPixels(inPlace.data(), count, PixelLayout::RGBA8888, true, inPlace.data());
    int wrong = 0;
    for (std::size_t i = 0; i < rgba.size(); ++i) {
        // Pixels are four bytes from an aligned start, so setting the low two bits of any byte's
        // index gives its pixel's alpha byte. Alpha is kept as it is and colour rounds to nearest,
        // e.g. 200 under 128: (25600 + 127) / 255 = 100.
        const unsigned int alpha = rgba[i | 3];
        const unsigned int expected = (i & 3) == 3 ? alpha : (rgba[i] * alpha + 127) / 255;
        wrong += apart[i] != expected || inPlace[i] != expected;
    }
    EXPECT_EQ(wrong, 0);
}

TEST(PixelConversion, EachLayoutPacksItsBitsAndCanPremultiplyOnTheWay) {
    struct Case {
        PixelLayout layout;
        bool premultiply;
        std::uint8_t in[4];
        std::vector<std::uint8_t> out;  // little-endian for the 16-bit layouts
    };
    // Premultiplied RGBA8888 follows the first test's rule: 200, 100, 50 under 128 give 100, 50,
    // 25. RGB888 drops alpha, and under alpha 0 every colour becomes 0.
    const Case cases[] = {
        {PixelLayout::RGBA8888, false, {200, 100, 50, 128}, {200, 100, 50, 128}},
        {PixelLayout::RGBA8888, true, {200, 100, 50, 128}, {100, 50, 25, 128}},
        {PixelLayout::RGB888, false, {200, 100, 50, 128}, {200, 100, 50}},
        {PixelLayout::RGB888, true, {200, 100, 50, 0}, {0, 0, 0}},
        // 0xF80F: red 11111, green 000000, blue 01111 from 0x7F.
        {PixelLayout::RGB565, false, {255, 3, 127, 9}, {0x0F, 0xF8}},
        // Straight 0xF80F; premultiplied by 128 first: 128, 64, 0, 128 -> 0x8408.
        {PixelLayout::RGBA4444, false, {255, 128, 0, 255}, {0x0F, 0xF8}},
        {PixelLayout::RGBA4444, true, {255, 128, 0, 128}, {0x08, 0x84}},
        // The alpha bit is set from 128 up.
        {PixelLayout::RGB5A1, false, {255, 255, 255, 128}, {0xFF, 0xFF}},
        {PixelLayout::RGB5A1, false, {255, 255, 255, 127}, {0xFE, 0xFF}},
        {PixelLayout::A8, true, {255, 255, 255, 77}, {77}},
    };
    for (const Case& c : cases) {
        // The expected bytes must be as many as the layout is wide, or the slices taken below
        // would cut the output in the wrong places.
        ASSERT_EQ(platform::bytesPerPixel(c.layout), c.out.size());
        // A row long enough for the vector loops, with the case's pixel at both ends.
        const std::size_t count = 37;
        std::vector<std::uint8_t> rgba(count * 4, 0);
        for (std::size_t at : {std::size_t(0), count - 1})
            std::copy(c.in, c.in + 4, rgba.begin() + at * 4);
        // The 0xAA fill shows any byte the conversion leaves unwritten. The pixels between the two
        // ends stay zero.
        std::vector<std::uint8_t> out(count * c.out.size(), 0xAA);
        platform::convertPixels(rgba.data(), count, c.layout, c.premultiply, out.data());
        const std::vector<std::uint8_t> first(out.begin(), out.begin() + c.out.size());
        const std::vector<std::uint8_t> last(out.end() - c.out.size(), out.end());
        EXPECT_EQ(first, c.out) << static_cast<int>(c.layout) << (c.premultiply ? " premultiplied" : "");
        EXPECT_EQ(last, c.out) << static_cast<int>(c.layout) << (c.premultiply ? " premultiplied" : "");
    }
}

// In place, across several strips and a partial last one, every layout packs what a separate buffer gets.
TEST(PixelConversion, InPlaceMatchesASeparateBufferForEveryLayout) {
    const std::size_t count = 2500;
    std::vector<std::uint8_t> rgba(count * 4);
    // The bytes vary within and between pixels, so a swapped channel or a shifted pixel changes
    // the output.
    for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(i * 37 + i / 7);
    // RGBA8888 is left out here because the first test already converts it both apart and in
    // place.
    for (PixelLayout layout : {PixelLayout::RGB888, PixelLayout::RGB565, PixelLayout::RGBA4444,
                               PixelLayout::RGB5A1, PixelLayout::A8}) {
        for (bool premultiply : {false, true}) {
            const std::size_t size = count * platform::bytesPerPixel(layout);
            std::vector<std::uint8_t> apart(size);
            platform::convertPixels(rgba.data(), count, layout, premultiply, apart.data());
            std::vector<std::uint8_t> inPlace = rgba;
            platform::convertPixels(inPlace.data(), count, layout, premultiply, inPlace.data());
            // Narrower layouts leave the input's tail after the packed bytes, so the buffer is cut
            // to the packed size before comparing. For example, 2,500 pixels of RGB565 keep 5,000
            // bytes.
            inPlace.resize(size);
            EXPECT_EQ(inPlace, apart) << static_cast<int>(layout) << (premultiply ? " premultiplied" : "");
        }
    }
}
