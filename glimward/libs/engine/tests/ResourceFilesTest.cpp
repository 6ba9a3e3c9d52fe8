/*
 * Tests file lookup and decompression. CCFileUtils must pick the device's "-hd" or "-ipad" variant
 * in a bundle folder made for each test, refuse names outside the bundle and paths that are not
 * regular files, and strip suffixes. The inflate and load helpers must handle zlib, gzip and CCZ
 * input that is valid, damaged or missing. Input is built with zlib from a fixed byte pattern, so
 * results can be compared byte for byte. TearDown restores the global bundle path, iPad flag and
 * content scale.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "support/CCFileUtils.h"
#include "support/ZipUtils.h"
#include "base/ccTypes.h"
#include "platform/LogCapture.h"
#include "platform/Plist.h"

namespace glimward {
namespace {

namespace fs = std::filesystem;

class ResourceFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder per test: ctest runs the cases of this file in parallel processes.
        dir = fs::path(TEST_BINARY_DIR) / "resource_files" /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Removing the folder first stops files from an earlier run of the same test from
        // satisfying a lookup.
        fs::remove_all(dir);
        fs::create_directories(dir);
        CCFileUtils::setBundlePath(dir.string());
    }
    void TearDown() override {
        CCFileUtils::setBundlePath("");
        CCFileUtils::setIsIpad(false);
        __ccContentScaleFactor = 1;
    }
    // The file holds one byte, because only its existence matters to the lookup.
    void touch(const std::string& name) { std::ofstream(dir / name) << "x"; }
    std::string write(const std::string& name, const std::vector<unsigned char>& bytes) {
        std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return (dir / name).string();
    }
    fs::path dir;
};

std::vector<unsigned char> zlibOf(const std::vector<unsigned char>& data) {
    // compressBound gives the worst-case size. compress then sets length to the real size, and the
    // buffer is cut to that.
    uLongf length = compressBound(data.size());
    std::vector<unsigned char> out(length);
    compress(out.data(), &length, data.data(), data.size());
    out.resize(length);
    return out;
}

std::vector<unsigned char> pattern(size_t size) {
    std::vector<unsigned char> data(size);
    // The byte values shift every 300 bytes. For example, i = 300 gives (2100 + 1) & 0xFF = 53.
    for (size_t i = 0; i < size; ++i) data[i] = static_cast<unsigned char>((i * 7 + i / 300) & 0xFF);
    return data;
}

TEST_F(ResourceFilesTest, LookupPicksTheVariantForTheDevice) {
    struct Case {
        std::vector<std::string> files;
        float factor;
        bool pad;
        std::string asked, expected;
        ccResolutionType type;
    };
    const std::string d = dir.string() + "/";
    // At factor 2, "-hd" wins when present. On a pad, "-ipad" is used at factor 1 but the plain
    // file at factor 2. A name already ending in "-hd" is returned as is, and its type is Retina
    // only at factor 2.
    const Case cases[] = {
        {{"hero.png", "hero-hd.png"}, 2, false, "hero.png", d + "hero-hd.png", kCCResolutionRetinaDisplay},
        {{"hero.png"}, 2, false, "hero.png", d + "hero.png", kCCResolutionStandard},
        // Only the variant is in the bundle: it is what the bundle has.
        {{"hero-hd.png"}, 2, false, "hero.png", d + "hero-hd.png", kCCResolutionRetinaDisplay},
        // Not in the bundle: its place there, never a name a reader would open from elsewhere.
        {{}, 2, false, "hero.png", d + "hero.png", kCCResolutionStandard},
        {{"map.pvr.ccz", "map-ipad.pvr.ccz"}, 1, true, "map.pvr.ccz", d + "map-ipad.pvr.ccz", kCCResolutioniPad},
        {{"map.pvr.ccz", "map-ipad.pvr.ccz"}, 2, true, "map.pvr.ccz", d + "map.pvr.ccz", kCCResolutionStandard},
        {{"hero-hd.png"}, 2, false, "hero-hd.png", d + "hero-hd.png", kCCResolutionRetinaDisplay},
        {{"hero-hd.png"}, 1, false, "hero-hd.png", d + "hero-hd.png", kCCResolutionStandard},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh folder, so files from an earlier case cannot change the result.
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (const std::string& f : c.files) touch(f);
        __ccContentScaleFactor = c.factor;
        CCFileUtils::setIsIpad(c.pad);
        ccResolutionType type{};
        EXPECT_EQ(CCFileUtils::fullPathFromRelativePath(c.asked, &type), c.expected) << c.asked;
        EXPECT_EQ(type, c.type) << c.asked;
    }
}

// Names a data file gives resolve inside the bundle or are refused with one log line; a pipe, a
// folder or a link to a device in a bundle file's place is refused as not a regular file.
TEST_F(ResourceFilesTest, NamesStayInTheBundleAndOnlyRegularFilesAreRead) {
    platform::LogCapture log;
    // Both names climb above the bundle. Each must give an empty path and exactly one refusal
    // line.
    for (const char* name : {"../outside.png", "sheets/../../outside.plist"}) {
        EXPECT_EQ(CCFileUtils::fullPathFromRelativePath(name), "") << name;
        EXPECT_EQ(log.count(std::string("\"") + name + "\" leaves the bundle; refused"), 1) << log.all();
    }
    // An absolute path is returned unchanged.
    EXPECT_EQ(CCFileUtils::fullPathFromRelativePath("/elsewhere/a.png"), "/elsewhere/a.png") << "the caller's own path";
    // A FIFO, a folder and a link to /dev/zero take the place of plist files. Opening the FIFO for
    // reading would block, and /dev/zero never ends, so they must be refused by type.
    ASSERT_EQ(::mkfifo((dir / "pipe.plist").c_str(), 0600), 0);
    fs::create_directories(dir / "folder.plist");
    fs::create_symlink("/dev/zero", dir / "zero.plist");
    for (const char* name : {"pipe.plist", "folder.plist", "zero.plist"}) {
        log.lines.clear();
        platform::PlistValue value;
        EXPECT_FALSE(platform::Plist::readFile(CCFileUtils::fullPathFromRelativePath(name), value)) << name;
        unsigned char* bytes = nullptr;
        EXPECT_EQ(ccLoadFileIntoMemory(CCFileUtils::fullPathFromRelativePath(name).c_str(), &bytes), -1) << name;
        EXPECT_EQ(bytes, nullptr);
        EXPECT_TRUE(log.contains("not a regular file") || log.contains("it is a folder")) << log.all();
        // The paths exist, so the refusal must come from the type check and not from a
        // missing-file error.
        EXPECT_FALSE(log.contains("No such file")) << log.all();
    }
}

TEST_F(ResourceFilesTest, SuffixRemoval) {
    // Every repeated "-hd" before the extension is removed, but only from the file name, not from
    // the folder.
    EXPECT_EQ(CCFileUtils::removeSuffix("-hd", "dir/a-hd-hd.png"), "dir/a.png");
    EXPECT_EQ(CCFileUtils::removeSuffix("-hd", "dir-hd/a.png"), "dir-hd/a.png");
    EXPECT_EQ(CCFileUtils::removeSuffix("", "a-hd.png"), "a-hd.png");
    __ccContentScaleFactor = 2;
    // At content scale 2, the suffix removed is "-hd".
    EXPECT_EQ(CCFileUtils::removeSuffixFromFile("font-hd.fnt"), "font.fnt");
}

TEST_F(ResourceFilesTest, InflateTable) {
    const std::vector<unsigned char> big = pattern(600 * 1024);
    std::vector<unsigned char> zlib = zlibOf(big);
    std::vector<unsigned char> gzip(compressBound(big.size()) + 64);
    {
        z_stream s{};
        // Adding 16 to windowBits makes zlib write a gzip wrapper instead of a zlib header.
        deflateInit2(&s, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
        s.next_in = const_cast<Bytef*>(big.data());
        s.avail_in = big.size();
        s.next_out = gzip.data();
        s.avail_out = gzip.size();
        deflate(&s, Z_FINISH);
        gzip.resize(s.total_out);
        deflateEnd(&s);
    }
    // Dropping the 2-byte zlib header and the 4-byte Adler-32 trailer leaves raw deflate, which
    // must be refused with length 0.
    std::vector<unsigned char> raw(zlib.begin() + 2, zlib.end() - 4);
    std::vector<unsigned char> truncated(zlib.begin(), zlib.begin() + zlib.size() / 2);
    std::vector<unsigned char> corrupt = zlib;
    // 0x12 is not a valid zlib header byte, because its low nibble is not 8, the value for
    // deflate.
    corrupt[0] = 0x12;
    struct Case {
        const char* name;
        const std::vector<unsigned char>* input;
        size_t expected;
    };
    const Case cases[] = {
        {"zlib", &zlib, big.size()}, {"gzip", &gzip, big.size()}, {"raw deflate", &raw, 0},
        {"truncated", &truncated, 0}, {"corrupt", &corrupt, 0},
    };
    for (const Case& c : cases) {
        // A non-null starting value proves that failing calls set out to nullptr themselves.
        unsigned char* out = reinterpret_cast<unsigned char*>(1);
        size_t length = ccInflateMemory(c.input->data(), c.input->size(), &out);
        EXPECT_EQ(length, c.expected) << c.name;
        if (c.expected) {
            ASSERT_NE(out, nullptr);
            EXPECT_EQ(std::memcmp(out, big.data(), big.size()), 0) << c.name;
        } else {
            EXPECT_EQ(out, nullptr) << c.name;
        }
        std::free(out);
    }
}

// The header is "CCZ!", a big-endian 16-bit compression type, a 16-bit version, four zero bytes,
// then a big-endian 32-bit inflated length, followed by the zlib stream. For example, 5000 is
// written as 0, 0, 0x13, 0x88.
std::vector<unsigned char> ccz(unsigned type, unsigned version, unsigned long length,
                               const std::vector<unsigned char>& stream) {
    std::vector<unsigned char> file = {'C', 'C', 'Z', '!', (unsigned char)(type >> 8), (unsigned char)type,
                                       (unsigned char)(version >> 8), (unsigned char)version, 0, 0, 0, 0,
                                       (unsigned char)(length >> 24), (unsigned char)(length >> 16),
                                       (unsigned char)(length >> 8), (unsigned char)length};
    file.insert(file.end(), stream.begin(), stream.end());
    return file;
}

TEST_F(ResourceFilesTest, CCZTable) {
    const std::vector<unsigned char> data = pattern(5000);
    const std::vector<unsigned char> stream = zlibOf(data);
    std::vector<unsigned char> badSignature = ccz(0, 2, data.size(), stream);
    badSignature[3] = '?';
    struct Case {
        const char* name;
        std::vector<unsigned char> file;
        long expected;
    };
    // The stated length must match the inflated size exactly in both directions. Version 3,
    // compression type 1, a bad signature, a truncated header and a length of 0xFFFFFFFF are each
    // refused with -1.
    const Case cases[] = {
        {"valid", ccz(0, 2, data.size(), stream), 5000},
        {"version 3", ccz(0, 3, data.size(), stream), -1},
        {"compression 1", ccz(1, 0, data.size(), stream), -1},
        {"signature", badSignature, -1},
        {"header longer than data", ccz(0, 1, data.size() + 10, stream), -1},
        {"header shorter than data", ccz(0, 1, data.size() - 10, stream), -1},
        {"short file", std::vector<unsigned char>{'C', 'C', 'Z', '!'}, -1},
        {"header length past the limit", ccz(0, 2, 0xFFFFFFFFu, stream), -1},
    };
    for (const Case& c : cases) {
        std::string path = write("test.ccz", c.file);
        unsigned char* out = nullptr;
        // The same file name is rewritten for each case.
        EXPECT_EQ(ccInflateCCZFile(path.c_str(), &out), c.expected) << c.name;
        if (c.expected > 0) EXPECT_EQ(std::memcmp(out, data.data(), data.size()), 0);
        else EXPECT_EQ(out, nullptr) << c.name;
        std::free(out);
    }
    unsigned char* out = nullptr;
    // A missing file also gives -1.
    EXPECT_EQ(ccInflateCCZFile((dir / "missing.ccz").c_str(), &out), -1);
}

TEST_F(ResourceFilesTest, GzipFileAndWholeFile) {
    const std::vector<unsigned char> data = pattern(700 * 1024);
    std::string path = (dir / "data.gz").string();
    // The gzip file is written with zlib's own file API, so ccInflateGZipFile must return the full
    // 700 KiB length.
    gzFile file = gzopen(path.c_str(), "wb");
    gzwrite(file, data.data(), data.size());
    gzclose(file);
    unsigned char* out = nullptr;
    ASSERT_EQ(ccInflateGZipFile(path.c_str(), &out), long(data.size()));
    EXPECT_EQ(std::memcmp(out, data.data(), data.size()), 0);
    std::free(out);
    // A missing file gives -1 and leaves out null.
    EXPECT_EQ(ccLoadFileIntoMemory((dir / "none").c_str(), &out), -1);
    EXPECT_EQ(out, nullptr);
}

}  // namespace
}  // namespace glimward
