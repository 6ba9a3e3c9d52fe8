/*
 * Exercises the mutable texture's CPU-side pixel access on 2 x 2 textures from make(). make()
 * zero-fills four pixels of the given byte size and copies in the first pixel's bytes. The cases
 * read one pixel in each format, write and fill through the packing rules, check the dirty flag
 * that apply() clears, copy whole and offset textures, and expect restore() to abort.
 */
#include <cstring>
#include <vector>

#include "CCTexture2DMutable.h"
#include "GLCanvas.h"

namespace glimward::test {
namespace {

class CCTexture2DMutableTest : public GLCanvasTest {
protected:
    // 2 x 2 pixels, the first of them given; content 2 x 2.
    CCTexture2DMutable* make(CCTexture2DPixelFormat format, const std::vector<uint8_t>& first, int bytes) {
        std::vector<uint8_t> pixels(static_cast<size_t>(4 * bytes), 0);
        if (!first.empty()) std::memcpy(pixels.data(), first.data(), first.size());
        auto* texture = new CCTexture2DMutable();
        EXPECT_TRUE(texture->initWithData(pixels.data(), format, 2, 2, CGSizeMake(2, 2)));
        texture->autorelease();
        return texture;
    }
    // Low byte first, the in-memory order of a 16-bit pixel on a little-endian host.
    static std::vector<uint8_t> word(uint16_t v) { return {uint8_t(v & 0xFF), uint8_t(v >> 8)}; }
    static void expectColor(ccColor4B c, int r, int g, int b, int a, const char* name) {
        EXPECT_EQ(c.r, r) << name;
        EXPECT_EQ(c.g, g) << name;
        EXPECT_EQ(c.b, b) << name;
        EXPECT_EQ(c.a, a) << name;
    }
};

TEST_F(CCTexture2DMutableTest, PixelsReadByFormat) {
    struct Case { const char* name; CCTexture2DPixelFormat format; std::vector<uint8_t> bytes; int size; int r, g, b, a; };
    // For 565, 0xF81F gives red and blue 0xF8 and green 0. For 4444, 0x1234 multiplies each nibble
    // by 17, giving 17, 34, 51, 68. For 5551, bit 0 is alpha, and A8 reads as white with that
    // alpha.
    const Case cases[] = {
        {"8888", kPixelFormatRGBA8888, {10, 20, 30, 40}, 4, 10, 20, 30, 40},
        {"565", kPixelFormatRGB565, word(0xF81F), 2, 0xF8, 0, 0xF8, 255},
        {"565 green", kPixelFormatRGB565, word(0x07E0), 2, 0, 0xFC, 0, 255},
        {"4444", kPixelFormatRGBA4444, word(0x1234), 2, 17, 34, 51, 68},
        {"5551 opaque", kPixelFormatRGB5A1, word(0xF801), 2, 0xF8, 0, 0, 255},
        {"5551 clear", kPixelFormatRGB5A1, word(0x003E), 2, 0, 0, 0xF8, 0},
        {"A8", kPixelFormatA8, {77}, 1, 255, 255, 255, 77},
    };
    for (const Case& c : cases) {
        CCTexture2DMutable* t = make(c.format, c.bytes, c.size);
        // 0.7, 0.2 must land on pixel 0,0; 2,0 and 0,-1 fall outside the 2 x 2 and read as all
        // zero.
        expectColor(t->pixelAt(CGPointMake(0.7f, 0.2f)), c.r, c.g, c.b, c.a, c.name);
        expectColor(t->pixelAt(CGPointMake(2, 0)), 0, 0, 0, 0, c.name);
        expectColor(t->pixelAt(CGPointMake(0, -1)), 0, 0, 0, 0, c.name);
    }
}

TEST_F(CCTexture2DMutableTest, WritesPackByFormatAndRefuseOutsideWithoutDirtying) {
    CCTexture2DMutable* t = make(kPixelFormatRGB5A1, {0, 0}, 2);
    EXPECT_FALSE(t->setPixelAt(CGPointMake(5, 0), ccColor4B{255, 255, 255, 255}));
    EXPECT_FALSE(t->dirty());
    EXPECT_TRUE(t->setPixelAt(CGPointMake(1, 1), ccColor4B{255, 0, 0, 1}));
    EXPECT_TRUE(t->dirty());
    uint16_t v;
    // Pixel 1,1 is the fourth, at byte offset 3 * 2 = 6.
    std::memcpy(&v, static_cast<uint8_t*>(t->texData()) + 6, 2);
    EXPECT_EQ(v, 0xF801) << "alpha 1 sets bit 0";
    t->setPixelAt(CGPointMake(1, 1), ccColor4B{0, 0, 0, 0});
    EXPECT_FALSE(t->setPixelAt(CGPointMake(1, 2), ccColor4B{}));
    EXPECT_TRUE(t->dirty()) << "a refused write leaves the flag as it was";
    t->apply();
    EXPECT_FALSE(t->dirty());

    // Read back as packed: 565 keeps the top 5, 6, 5 bits.
    struct Case { const char* name; CCTexture2DPixelFormat format; int size; int r, g, b; };
    for (const Case& c : {Case{"8888", kPixelFormatRGBA8888, 4, 255, 255, 255}, {"565", kPixelFormatRGB565, 2, 248, 252, 248},
                          {"4444", kPixelFormatRGBA4444, 2, 255, 255, 255}, {"A8", kPixelFormatA8, 1, 255, 255, 255}}) {
        CCTexture2DMutable* m = make(c.format, {}, c.size);
        m->fill(ccColor4B{0xFF, 0xFF, 0xFF, 0xFF});
        expectColor(m->pixelAt(CGPointMake(1, 1)), c.r, c.g, c.b, 255, c.name);
    }
}

TEST_F(CCTexture2DMutableTest, CopiesKeepPixelsAndAnOffsetCopyDropsWhatFallsOutside) {
    CCTexture2DMutable* t = make(kPixelFormatRGBA8888, {1, 2, 3, 4, 5, 6, 7, 8}, 4);
    // A write to the copy must leave the original's pixels unchanged.
    CCTexture2DMutable* copy = t->copy();
    ASSERT_NE(copy, nullptr);
    expectColor(copy->pixelAt(CGPointMake(1, 0)), 5, 6, 7, 8, "copy");
    copy->setPixelAt(CGPointMake(1, 0), ccColor4B{});
    expectColor(t->pixelAt(CGPointMake(1, 0)), 5, 6, 7, 8, "the original keeps its own pixels");
    copy->release();
    CCTexture2D* plain = t->copyMutable(false);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(dynamic_cast<CCTexture2DMutable*>(plain), nullptr);
    plain->release();

    CCTexture2DMutable* target = make(kPixelFormatRGBA8888, {}, 4);
    // Source pixel 0,0 lands at 1,1; pixels past the edge are dropped and uncovered ones stay
    // zero.
    target->copyOffset(t, CGPointMake(1, 1));
    expectColor(target->pixelAt(CGPointMake(1, 1)), 1, 2, 3, 4, "shifted");
    expectColor(target->pixelAt(CGPointMake(0, 0)), 0, 0, 0, 0, "untouched");
}

TEST_F(CCTexture2DMutableTest, RestoreIsNotSupported) {
    CCTexture2DMutable* t = make(kPixelFormatRGBA8888, {}, 4);
    EXPECT_DEATH(t->restore(), "CCMutableTexture.restore was disabled by the user.");
}

}  // namespace
}  // namespace glimward::test
