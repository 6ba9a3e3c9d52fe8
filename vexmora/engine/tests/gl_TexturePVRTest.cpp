// PVR files: levels are walked from the data length, uncompressed ones upload for real, and files
// that are truncated, lie about their length or hold PVRTC (which this GL lacks) are refused.
#include <zlib.h>

#include <cstring>
#include <fstream>

#include "CCTexturePVR.h"
#include "SpriteGLSupport.h"
#include "platform/LogCapture.h"

namespace spritetest {

// Builds a 52-byte little-endian header followed by actualBytes of 0x7F filler. The header's
// mipmap count is 0 and its data length is given apart from the bytes really present, so a file
// can claim more data than it holds.
std::vector<unsigned char> pvrFile(unsigned int width, unsigned int height, unsigned int pixelType,
                                   unsigned int dataLength, unsigned int actualBytes, unsigned int tag = 0x21525650) {
    std::vector<unsigned char> out(52 + actualBytes, 0x7F);
    // Writes v little-endian: byte i is v shifted right by 8*i.
    auto put = [&out](size_t at, unsigned int v) {
        for (int i = 0; i < 4; ++i)
            out[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    put(0, 52);
    put(4, height);
    put(8, width);
    put(12, 0);
    put(16, pixelType);
    put(20, dataLength);
    put(40, 0xF);
    put(44, tag);
    return out;
}

// Overwrites any existing file, in binary mode.
void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

std::string binPath(const char* name) { return std::string(TEST_BINARY_DIR) + "/" + name; }

class TexturePVRTest : public GLSpriteTest {
protected:
    // Lives for the whole test, so every log line from loading is caught.
    platform::LogCapture log;
};

TEST_F(TexturePVRTest, PVRTC4LevelsAreWalkedFromTheDataLength) {
    // 256x256 at 4 bits per pixel gives 32768 bytes, and each smaller level a quarter of that.
    // Levels from 8x8 down are 32 bytes each. The sum 32768+8192+2048+512+128+4*32 is exactly
    // 43776, so 9 levels use up the data length even though the header's count is 0.
    const auto bytes = pvrFile(256, 256, 0x19, 43776, 43776);
    auto* pvr = new CCTexturePVR();
    // Parses from memory only; nothing is uploaded to GL here.
    ASSERT_TRUE(pvr->unpackPVRData(bytes.data(), static_cast<unsigned int>(bytes.size())));
    const unsigned int expected[] = {32768, 8192, 2048, 512, 128, 32, 32, 32, 32};
    ASSERT_EQ(pvr->getNumberOfMipmaps(), 9u);
    for (unsigned int i = 0; i < 9; ++i)
        EXPECT_EQ(pvr->getMipmap(i).len, expected[i]) << i;
    EXPECT_EQ(pvr->getFormat(), kCCTexture2DPixelFormat_PVRTC4);
    // Created with new and reference counted, so it is released rather than deleted.
    pvr->release();
}

TEST_F(TexturePVRTest, PlainRGBA4444FileBecomesATextureWithOneLevel) {
    // 64x64 at 2 bytes per pixel is 8192 bytes, exactly one level with nothing left for mipmaps.
    writeBytes(binPath("plain.pvr"), pvrFile(64, 64, 0x10, 8192, 8192));
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage("plain.pvr");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 64u);
    EXPECT_EQ(texture->getPixelFormat(), kCCTexture2DPixelFormat_RGBA4444);
    EXPECT_FALSE(texture->hasMipmaps());
    GLint filter = 0;
    glBindTexture(GL_TEXTURE_2D, texture->getName());
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    // With no mipmaps, the min filter must be plain linear, not a mipmap filter.
    EXPECT_EQ(filter, GL_LINEAR);
}

TEST_F(TexturePVRTest, GzipWrappedFileWithUpperCaseNameLoads) {
    // 8x8 at 4 bytes per pixel is 256 bytes of data.
    const auto bytes = pvrFile(8, 8, 0x12, 256, 256);
    gzFile gz = gzopen(binPath("wrapped.PVR.GZ").c_str(), "wb");
    ASSERT_NE(gz, nullptr);
    gzwrite(gz, bytes.data(), static_cast<unsigned int>(bytes.size()));
    gzclose(gz);
    // The upper-case ".PVR.GZ" ending must still be recognised and unpacked.
    EXPECT_NE(CCTextureCache::sharedTextureCache()->addImage("wrapped.PVR.GZ"), nullptr);
}

struct RefusedCase {
    const char* name;
    std::vector<unsigned char> bytes;
};

TEST_F(TexturePVRTest, BadFilesAreRefusedWithALogLine) {
    // The short header is under 52 bytes. The lying length claims 8192 bytes but holds 100. The
    // truncated level's 100 bytes are less than one 64x64 level at 4 bytes per pixel (16384). The
    // others cover a wrong tag, pixel type 0x14, PVRTC data, a short CCZ-wrapped file and an empty
    // file.
    const RefusedCase cases[] = {
        {"short-header.pvr", std::vector<unsigned char>(20, 0)},
        {"lying-length.pvr", pvrFile(64, 64, 0x10, 8192, 100)},
        {"truncated-level.pvr", pvrFile(64, 64, 0x12, 100, 100)},
        {"wrong-tag.pvr", pvrFile(8, 8, 0x12, 256, 256, 0x03525650)},
        {"type14.pvr", pvrFile(8, 8, 0x14, 256, 256)},
        {"pvrtc.pvr", pvrFile(8, 8, 0x19, 32, 32)},
        {"lying.pvr.ccz", {'C', 'C', 'Z', '!', 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0x10, 0, 1, 2, 3}},
        {"empty.pvr", {}},
    };
    for (const RefusedCase& c : cases) {
        // Cleared per case, so each refusal must write its own log line.
        log.lines.clear();
        writeBytes(binPath(c.name), c.bytes);
        EXPECT_EQ(CCTextureCache::sharedTextureCache()->addImage(c.name), nullptr) << c.name;
        EXPECT_FALSE(log.lines.empty()) << c.name;
    }
    // A refused file must leave no GL error behind.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace spritetest
