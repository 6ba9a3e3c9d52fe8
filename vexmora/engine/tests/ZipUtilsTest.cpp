/*
 * Tests the zlib helpers: in-memory inflate of zlib and gzip streams, whole gzip files and CCZ
 * files with a 16-byte header. The local helpers build the inputs with zlib itself: one-shot
 * deflate, a streamed run of zeros too large to hold, deterministic letter data, and CCZ headers
 * with any type, version and claimed length. Every failure case is expected to give 0 or -1 with
 * the output pointer set to null. The CCZ cases also check the length cap and a claimed length the
 * body could not hold.
 */
#include "FileTestSupport.h"
#include "ZipUtils.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <cstdlib>
#include <string>

using namespace engine;
using testsupport::LogCapture;
using testsupport::TempFolder;

namespace {

// windowBits 15 gives a zlib stream, 31 a gzip stream.
std::string deflateText(const std::string& data, int windowBits) {
    // One-shot deflate at level 9. The output buffer is deflateBound plus 64 bytes, so a single
    // Z_FINISH call ends the stream; the string is then trimmed to total_out.
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY), Z_OK);
    std::string out(deflateBound(&stream, data.size()) + 64, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// A zlib stream of zeros built piecewise, so no buffer of that size is needed.
std::string deflateZeros(std::size_t total) {
    // Feeds the same 1 MiB zero buffer again and again, switching to Z_FINISH on the last piece.
    // For example, 2.5 MiB runs as pieces of 1 MiB, 1 MiB and 0.5 MiB. The inner loop drains 64
    // KiB chunks until deflate leaves room in one, meaning nothing more is pending for this input.
    // A total of 0 finishes on the first pass.
    z_stream stream{};
    deflateInit(&stream, 9);
    const std::string zeros(1 << 20, '\0');
    std::string out;
    char chunk[1 << 16];
    std::size_t left = total;
    int flush = Z_NO_FLUSH;
    while (flush != Z_FINISH) {
        const std::size_t piece = std::min(left, zeros.size());
        left -= piece;
        flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
        stream.avail_in = static_cast<uInt>(piece);
        do {
            stream.next_out = reinterpret_cast<Bytef*>(chunk);
            stream.avail_out = sizeof(chunk);
            deflate(&stream, flush);
            out.append(chunk, sizeof(chunk) - stream.avail_out);
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return out;
}

// A linear congruential sequence seeded with 7 picks one of eight letters from bits 16 to 18. The
// data is the same on every run and only partly compressible, unlike zeros.
std::string sampleData(std::size_t size) {
    std::string data(size, '\0');
    unsigned int state = 7;
    for (std::size_t i = 0; i < size; ++i) {
        state = state * 1103515245u + 12345u;
        data[i] = static_cast<char>("abcdefgh"[(state >> 16) & 7]);
    }
    return data;
}

// A null output becomes "<null>", so success and failure compare as plain strings; the buffer is
// released with std::free.
std::string inflateToString(const std::string& compressed, unsigned int hint) {
    unsigned char* out = nullptr;
    const int length = ccInflateMemoryWithHint(reinterpret_cast<unsigned char*>(const_cast<char*>(compressed.data())),
                                               static_cast<unsigned int>(compressed.size()), &out, hint);
    std::string result = out ? std::string(reinterpret_cast<char*>(out), length) : std::string("<null>");
    std::free(out);
    return result;
}

// Header layout: "CCZ!", then big-endian 16-bit type and version, four zero bytes, and a
// big-endian 32-bit claimed length. A claimed 4000 (0x00000FA0) becomes the bytes 00 00 0F A0.
std::string cczFile(unsigned int type, unsigned int version, unsigned int claimed, const std::string& body) {
    std::string header = "CCZ!";
    header += static_cast<char>(type >> 8);
    header += static_cast<char>(type);
    header += static_cast<char>(version >> 8);
    header += static_cast<char>(version);
    header += std::string(4, '\0');
    for (int shift = 24; shift >= 0; shift -= 8) {
        header += static_cast<char>(claimed >> shift);
    }
    return header + body;
}

// The same data is wrapped once as zlib (15) and once as gzip (31), and both must inflate to it.
TEST(ZipUtils, ZlibAndGzipOfTheSameDataInflateAlike) {
    const std::string data = sampleData(5000);
    EXPECT_EQ(inflateToString(deflateText(data, 15), 262144), data);
    EXPECT_EQ(inflateToString(deflateText(data, 31), 262144), data);
}

// 1 MiB of output forces the buffer to grow past the default hint; a hint of 1 makes it grow from
// almost nothing.
TEST(ZipUtils, OutputGrowsPastTheHint) {
    const std::string data = sampleData(1 << 20);
    const std::string compressed = deflateText(data, 15);
    unsigned char* out = nullptr;
    const int length = ccInflateMemory(reinterpret_cast<unsigned char*>(const_cast<char*>(compressed.data())),
                                       static_cast<unsigned int>(compressed.size()), &out);
    ASSERT_EQ(length, 1 << 20);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), length), data);
    std::free(out);
    EXPECT_EQ(inflateToString(compressed, 1), data) << "a tiny hint still works";
}

// Garbage, half a stream, flipped bytes, a bare two-byte header and an empty gzip stream are all
// expected to give a null buffer.
TEST(ZipUtils, BadStreamsGiveZeroAndNull) {
    const std::string good = deflateText(sampleData(3000), 15);
    std::string flipped = good;
    flipped[good.size() / 2] ^= 0x5A;
    flipped[good.size() / 2 + 1] ^= 0x33;
    struct Case {
        const char* label;
        std::string input;
    };
    const Case cases[] = {
        {"garbage", "definitely not deflate data"},
        {"truncated", good.substr(0, good.size() / 2)},
        {"corrupt body", flipped},
        {"header only", good.substr(0, 2)},
        {"stream of nothing", deflateText("", 31)},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(inflateToString(c.input, 1024), "<null>") << c.label;
    }
    // A non-null sentinel proves that a null input makes the call write null, rather than leave
    // the pointer untouched.
    unsigned char* out = reinterpret_cast<unsigned char*>(1);
    EXPECT_EQ(ccInflateMemory(nullptr, 10, &out), 0);
    EXPECT_EQ(out, nullptr);
}

TEST(ZipUtils, InflateStopsAtTheCapWithALogLine) {
    // The stream inflates to 1 MiB past kCCMaxInflatedLength, yet its compressed form stays small.
    const std::string bomb = deflateZeros(kCCMaxInflatedLength + (1u << 20));
    LogCapture log;
    EXPECT_EQ(inflateToString(bomb, 262144), "<null>");
    EXPECT_TRUE(log.contains("refused"));
}

TEST(ZipUtils, GzipFilesReadWhole) {
    TempFolder folder("gzip");
    // Sizes run from empty to just over 1.5 MiB; size 0 skips gzwrite, so the file holds a gzip
    // stream with no data.
    for (std::size_t size : {std::size_t(0), std::size_t(100), std::size_t(512 * 1024), std::size_t(1536 * 1024 + 3)}) {
        const std::string data = sampleData(size);
        const std::string path = folder / ("f" + std::to_string(size) + ".gz");
        gzFile file = gzopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        if (size) {
            gzwrite(file, data.data(), static_cast<unsigned int>(size));
        }
        gzclose(file);
        unsigned char* out = nullptr;
        ASSERT_EQ(ccInflateGZipFile(path.c_str(), &out), static_cast<int>(size)) << size;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out), size), data) << size;
        std::free(out);
    }
}

// A missing file, a gzip stream with a flipped byte, a FIFO and a folder must each give -1 with
// the output reset to null. The FIFO and the folder must also log "cannot read" with their path.
TEST(ZipUtils, BadGzipFilesGiveMinusOne) {
    TempFolder folder("gzipbad");
    std::string truncated = deflateText(sampleData(200000), 31);
    truncated[truncated.size() / 2] ^= 0x7F;
    unsigned char* out = reinterpret_cast<unsigned char*>(1);
    EXPECT_EQ(ccInflateGZipFile((folder / "missing.gz").c_str(), &out), -1);
    EXPECT_EQ(out, nullptr);
    LogCapture log;
    EXPECT_EQ(ccInflateGZipFile(folder.write("bad.gz", truncated).c_str(), &out), -1);
    EXPECT_EQ(out, nullptr);
    // Neither a folder nor a FIFO with no writer is waited on.
    ::mkfifo((folder / "fifo.gz").c_str(), 0600);
    for (const std::string& path : {folder / "fifo.gz", folder.path()}) {
        EXPECT_EQ(ccInflateGZipFile(path.c_str(), &out), -1) << path;
        EXPECT_TRUE(log.contains("cannot read " + path)) << log.all();
    }
}

// The header check must refuse the 10-byte body before any allocation. Deflated zeros, the densest
// body, must still pass that ratio check.
TEST(ZipUtils, CczLengthTheBodyCannotHoldIsRefusedFromTheHeader) {
    TempFolder folder("cczratio");
    // 64 MB from a 10-byte body would take a 64 MB buffer before zlib could object.
    LogCapture log;
    unsigned char* out = nullptr;
    EXPECT_EQ(ccInflateCCZFile(folder.write("t.ccz", cczFile(0, 2, kCCMaxInflatedLength, "0123456789")).c_str(), &out),
              -1);
    EXPECT_EQ(out, nullptr);
    EXPECT_TRUE(log.contains("claims an impossible length"));
    // The densest body deflate makes still loads.
    const std::string zeros(1u << 20, '\0');
    const std::string dense = deflateText(zeros, 15);
    ASSERT_EQ(ccInflateCCZFile(folder.write("z.ccz", cczFile(0, 2, static_cast<unsigned int>(zeros.size()), dense)).c_str(), &out),
              static_cast<int>(zeros.size()));
    std::free(out);
}

TEST(ZipUtils, CczFilesCheckTheirHeaderAndLength) {
    TempFolder folder("ccz");
    const std::string data = sampleData(4000);
    const std::string body = deflateText(data, 15);
    const unsigned int size = static_cast<unsigned int>(data.size());
    struct Case {
        const char* label;
        std::string file;
        bool loads;
    };
    std::string badSignature = cczFile(0, 2, size, body);
    badSignature[3] = '?';
    // Versions 0 and 2 load, while version 3 and type 1 do not. Ten bytes fall short of the
    // 16-byte header, and the claimed length must match the body exactly, neither 10 more nor 10
    // less.
    const Case cases[] = {
        {"version 2, zlib", cczFile(0, 2, size, body), true},
        {"version 0", cczFile(0, 0, size, body), true},
        {"version 3", cczFile(0, 3, size, body), false},
        {"bzip type", cczFile(1, 2, size, body), false},
        {"ten bytes", std::string("CCZ!\0\0\0\2\0\0", 10), false},
        {"bad signature", badSignature, false},
        {"claims more than the body holds", cczFile(0, 2, size + 10, body), false},
        {"claims less than the body holds", cczFile(0, 2, size - 10, body), false},
        {"claims past the cap", cczFile(0, 2, kCCMaxInflatedLength + 1, body), false},
        {"corrupt body", cczFile(0, 2, size, body.substr(0, body.size() / 2)), false},
        {"claims more than its body could inflate to", cczFile(0, 2, kCCMaxInflatedLength, body), false},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        LogCapture log;
        // A non-null sentinel, so each failing case shows the call resets the pointer; the later
        // std::free of null is a no-op.
        unsigned char* out = reinterpret_cast<unsigned char*>(1);
        const int length = ccInflateCCZFile(folder.write("t.ccz", c.file).c_str(), &out);
        if (c.loads) {
            ASSERT_EQ(length, static_cast<int>(size)) << c.label;
            EXPECT_EQ(std::string(reinterpret_cast<char*>(out), length), data) << c.label;
        } else {
            EXPECT_EQ(length, -1) << c.label;
            EXPECT_EQ(out, nullptr) << c.label;
        }
        std::free(out);
    }
}

}  // namespace
