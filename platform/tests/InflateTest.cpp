/*
 * Exercises platform::inflateMemory and platform::inflateCczData against streams made here with
 * zlib: good zlib and gzip data far larger than the size hint, truncated, corrupted and
 * non-deflate input, streams at and just past kMaxInflatedBytes, and CCZ files with bad headers or
 * wrong claimed lengths. On success the output buffer belongs to the caller, which releases it
 * with std::free. Failures are expected to leave the output pointer null.
 */
#include "platform/Inflate.h"
#include "platform/LogCapture.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <string>

namespace {

// windowBits 15 gives a zlib stream, 31 a gzip one.
std::string deflated(const std::string& data, int windowBits) {
    z_stream s{};
    deflateInit2(&s, 9, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    // Sized from deflateBound plus headroom so a single deflate call with Z_FINISH can write the
    // whole stream; the string is then cut to total_out.
    std::string out(deflateBound(&s, data.size()) + 32, '\0');
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    s.avail_in = static_cast<uInt>(data.size());
    s.next_out = reinterpret_cast<Bytef*>(&out[0]);
    s.avail_out = static_cast<uInt>(out.size());
    deflate(&s, Z_FINISH);
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

std::string text(std::size_t size) {
    std::string data(size, '\0');
    // The & 7 keeps the index inside the eight letters of the table.
    for (std::size_t i = 0; i < size; ++i) data[i] = "abcdefgh"[(i * 7 + i / 13) & 7];
    return data;
}

std::string inflatedOrNull(const std::string& in, std::size_t hint, platform::InflateStatus* status = nullptr) {
    // Seeded with non-null junk so the check only passes if inflateMemory itself sets both
    // outputs, to null and 0 on failure.
    unsigned char* out = reinterpret_cast<unsigned char*>(1);
    std::size_t length = 99;
    const platform::InflateStatus result =
        platform::inflateMemory(reinterpret_cast<const unsigned char*>(in.data()), in.size(), hint, &out, &length);
    if (status) *status = result;
    if (!out) return length == 0 ? "<null>" : "<null with a length>";
    std::string bytes(reinterpret_cast<char*>(out), length);
    std::free(out);
    return bytes;
}

}  // namespace

TEST(Inflate, ZlibAndGzipGrowPastTheHintAndBadStreamsGiveNull) {
    const std::string data = text(300000);
    const std::string zlib = deflated(data, 15);
    std::string corrupt = zlib;
    // XOR flips bits in the middle of the compressed body, and the test expects that stream to be
    // rejected.
    corrupt[zlib.size() / 2] ^= 0x5A;
    struct Case {
        const char* label;
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"zlib", zlib, data},
        {"gzip", deflated(data, 31), data},
        {"empty stream", deflated("", 15), ""},
        {"truncated", zlib.substr(0, zlib.size() / 2), "<null>"},
        {"corrupt", corrupt, "<null>"},
        {"garbage", "not deflate data at all", "<null>"},
        {"nothing", "", "<null>"},
    };
    // Gathers any log output while the bad streams are tried.
    platform::LogCapture log;
    // A hint of 1 byte makes the output buffer grow many times over to reach 300000 bytes.
    for (const Case& c : cases) EXPECT_EQ(inflatedOrNull(c.in, 1, nullptr), c.out) << c.label;
}

TEST(Inflate, StopsAtTheCapWithALogLine) {
    // One byte over the cap, as zeros, compresses to a tiny stream that would expand past
    // kMaxInflatedBytes.
    const std::string bomb = deflated(std::string(platform::kMaxInflatedBytes + 1, '\0'), 15);
    platform::LogCapture log;
    platform::InflateStatus status = platform::InflateStatus::Ok;
    EXPECT_EQ(inflatedOrNull(bomb, 1 << 20, &status), "<null>");
    EXPECT_EQ(status, platform::InflateStatus::TooLarge);
    EXPECT_TRUE(log.contains("refused")) << log.all();
    // Exactly kMaxInflatedBytes is still accepted, so the limit is inclusive.
    EXPECT_EQ(inflatedOrNull(deflated(std::string(platform::kMaxInflatedBytes, '\0'), 15), 1 << 20).size(),
              platform::kMaxInflatedBytes);
}

TEST(Inflate, CczDataChecksHeaderAndLength) {
    const std::string data = text(4000);
    const std::string body = deflated(data, 15);
    auto ccz = [&](unsigned type, unsigned version, unsigned long claimed, const std::string& stream) {
        // After the "CCZ!" tag come a big-endian 16-bit type and version and four zero bytes, then
        // the claimed inflated size as a big-endian 32-bit value: a 16-byte header before the zlib
        // stream.
        std::string file = "CCZ!";
        for (unsigned v : {type >> 8, type & 255, version >> 8, version & 255, 0u, 0u, 0u, 0u}) file += char(v);
        for (int shift = 24; shift >= 0; shift -= 8) file += static_cast<char>(claimed >> shift);
        return file + stream;
    };
    struct Case {
        const char* label;
        std::string file;
        const char* problem;
    };
    // The "short" literal becomes a std::string built from a char pointer, which stops at the
    // first NUL, so that file is only the four tag bytes. A claimed length off by ten either way
    // is "damaged", while zero or kMaxInflatedBytes for a body this small is an "impossible
    // length".
    const Case cases[] = {
        {"version 2", ccz(0, 2, data.size(), body), ""},
        {"version 0", ccz(0, 0, data.size(), body), ""},
        {"version 3", ccz(0, 3, data.size(), body), "unsupported version"},
        {"bzip type", ccz(1, 2, data.size(), body), "unknown compression"},
        {"short", "CCZ!\0\0", "not a CCZ file"},
        {"more than the body holds", ccz(0, 2, data.size() + 10, body), "damaged"},
        {"less than the body holds", ccz(0, 2, data.size() - 10, body), "damaged"},
        {"past the cap", ccz(0, 2, platform::kMaxInflatedBytes + 1, body), "impossible length"},
        {"more than any body this size", ccz(0, 2, platform::kMaxInflatedBytes, body), "impossible length"},
        {"zero length", ccz(0, 2, 0, body), "impossible length"},
    };
    for (const Case& c : cases) {
        // Same non-null seed as in inflatedOrNull, so failures must set the pointer to null
        // themselves.
        unsigned char* out = reinterpret_cast<unsigned char*>(1);
        std::string problem;
        const long length = platform::inflateCczData(reinterpret_cast<const unsigned char*>(c.file.data()),
                                                     c.file.size(), &out, &problem);
        // An empty problem string marks a case that must succeed.
        if (*c.problem == '\0') {
            ASSERT_EQ(length, static_cast<long>(data.size())) << c.label;
            EXPECT_EQ(std::string(reinterpret_cast<char*>(out), length), data) << c.label;
        } else {
            EXPECT_EQ(length, -1) << c.label;
            EXPECT_EQ(out, nullptr) << c.label;
            EXPECT_NE(problem.find(c.problem), std::string::npos) << c.label << ": " << problem;
        }
        // Runs for every case: success leaves a buffer to release, and the expected null after
        // failure is ignored by free.
        std::free(out);
    }
}
