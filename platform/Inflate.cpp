/*
 * Size-capped inflation in three forms. inflateMemory runs zlib's streaming inflater into a
 * malloc'd buffer that grow doubles up to kMaxInflatedBytes; inflateGzipFile reads a file through
 * gzread in doubling chunks under the same cap; inflateCczData checks the 16-byte header and
 * inflates the body in one libdeflate call into a buffer of exactly the stated length. Each
 * returns a malloc'd buffer to the caller on success and frees it itself on failure.
 */
#include "Inflate.h"

#include "FileIO.h"
#include "Log.h"
#include "ProcessMemory.h"

#include <libdeflate.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace platform {
namespace {

struct DecompressorDeleter {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

// One whole-buffer inflater per thread, kept for the next sheet: level sheets are decoded on
// several workers at once.
libdeflate_decompressor* threadDecompressor() {
    // Allocated on each thread's first use and freed when that thread ends; a failed allocation
    // stays null, which inflateCczData reports as out of memory.
    thread_local std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> decompressor(
        libdeflate_alloc_decompressor());
    return decompressor.get();
}

// The first gzread asks for 512 KiB; later chunks double.
constexpr unsigned kGzipFirstChunk = 512 * 1024;
constexpr std::size_t kCczHeaderLength = 16;
// Deflate never expands data more than 1032 to 1.
constexpr std::size_t kDeflateMaxRatio = 1032;

unsigned readBigEndian16(const unsigned char* bytes) { return (unsigned(bytes[0]) << 8) | bytes[1]; }

unsigned long readBigEndian32(const unsigned char* bytes) {
    return (static_cast<unsigned long>(bytes[0]) << 24) | (static_cast<unsigned long>(bytes[1]) << 16) |
           (static_cast<unsigned long>(bytes[2]) << 8) | bytes[3];
}

// Doubles the buffer, keeping what was inflated so far; false past the cap or out of memory.
InflateStatus grow(z_stream& stream, unsigned char*& buffer, std::size_t& size) {
    // Once the buffer already holds the cap, any more output is refused. From a 64-byte start the
    // sizes run 128, 256 and so on, the last step clipped to exactly the cap.
    if (size >= kMaxInflatedBytes) {
        logLine("Inflated data passes " + std::to_string(kMaxInflatedBytes) + " bytes; refused");
        return InflateStatus::TooLarge;
    }
    const std::size_t newSize = std::min(size * 2, kMaxInflatedBytes);
    // On failure realloc leaves the old buffer with the caller, which frees it; on success the
    // bytes inflated so far are kept and output resumes after them.
    unsigned char* grown = static_cast<unsigned char*>(std::realloc(buffer, newSize));
    if (!grown) return InflateStatus::NoMemory;
    buffer = grown;
    stream.next_out = buffer + size;
    stream.avail_out = static_cast<uInt>(newSize - size);
    size = newSize;
    return InflateStatus::Ok;
}

InflateStatus inflateInto(const unsigned char* in, std::size_t inLength, unsigned char*& buffer, std::size_t& size,
                          std::size_t& outLength) {
    z_stream stream{};
    stream.next_in = const_cast<Bytef*>(in);
    stream.avail_in = static_cast<uInt>(inLength);
    stream.next_out = buffer;
    stream.avail_out = static_cast<uInt>(size);
    // 15 + 32: the zlib or gzip header is recognised by itself.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) return InflateStatus::NoMemory;
    InflateStatus status = InflateStatus::Ok;
    for (;;) {
        const int result = inflate(&stream, Z_NO_FLUSH);
        if (result == Z_STREAM_END) break;
        // Z_BUF_ERROR included: the input ended before the stream did.
        if (result != Z_OK) {
            status = result == Z_MEM_ERROR ? InflateStatus::NoMemory : InflateStatus::Damaged;
            break;
        }
        // Room left and no input to go on with: more room would not help.
        if (stream.avail_out > 0 && stream.avail_in == 0) {
            status = InflateStatus::Damaged;
            break;
        }
        // A full buffer with the stream unfinished is grown and the loop goes on; a refused grow
        // ends it with that status.
        if (stream.avail_out == 0 && (status = grow(stream, buffer, size)) != InflateStatus::Ok) break;
    }
    // Set on every path, but callers use it only with Ok.
    outLength = size - stream.avail_out;
    inflateEnd(&stream);
    return status;
}

}  // namespace

InflateStatus inflateMemory(const unsigned char* in, std::size_t inLength, std::size_t hint, unsigned char** out,
                            std::size_t* outLength) {
    *out = nullptr;
    *outLength = 0;
    // avail_in is a zlib uInt, so longer input could not be passed in one go; null or empty input
    // is Damaged.
    if (!in || inLength == 0 || inLength > UINT_MAX) return InflateStatus::Damaged;
    // A hint of 0 starts at 64 bytes; one above the cap starts at the cap.
    std::size_t size = std::clamp(hint, std::size_t(64), kMaxInflatedBytes);
    unsigned char* buffer = static_cast<unsigned char*>(std::malloc(size));
    if (!buffer) return InflateStatus::NoMemory;
    std::size_t inflated = 0;
    const InflateStatus status = inflateInto(in, inLength, buffer, size, inflated);
    if (status != InflateStatus::Ok) {
        std::free(buffer);
        return status;
    }
    *out = buffer;
    *outLength = inflated;
    return InflateStatus::Ok;
}

long inflateGzipFile(const std::string& path, unsigned char** out) {
    *out = nullptr;
    // gzdopen takes the descriptor over, so only a failed gzdopen leaves it to be closed here.
    const int fd = openRegularFile(path);
    gzFile file = fd >= 0 ? gzdopen(fd, "rb") : nullptr;
    if (!file) {
        if (fd >= 0) ::close(fd);
        return -1;
    }
    std::size_t chunk = kGzipFirstChunk;
    std::size_t total = 0;
    unsigned char* buffer = static_cast<unsigned char*>(std::malloc(chunk));
    bool failed = buffer == nullptr;
    while (!failed) {
        // Reads into the free tail: the buffer is always total + chunk bytes long. gzread passes a
        // file that is not gzip through as it is.
        const int read = gzread(file, buffer + total, static_cast<unsigned>(chunk));
        if (read < 0) {
            logLine("Cannot read gzip file " + path);
            failed = true;
            break;
        }
        total += static_cast<std::size_t>(read);
        // A short read means the end of the file, so the contents are complete.
        if (static_cast<std::size_t>(read) < chunk) break;
        // A full read that reaches the cap refuses the file. With total at cap - 100 the next
        // chunk is 101 bytes: a short read is accepted, a full one reaches cap + 1 and is refused.
        if (total >= kMaxInflatedBytes) {
            logLine("Gzip file " + path + " inflates past " + std::to_string(kMaxInflatedBytes) + " bytes; refused");
            failed = true;
            break;
        }
        // One byte past the cap is enough to tell an oversized file.
        chunk = std::min(chunk * 2, kMaxInflatedBytes + 1 - total);
        unsigned char* grown = static_cast<unsigned char*>(std::realloc(buffer, total + chunk));
        if (!grown) {
            failed = true;
            break;
        }
        buffer = grown;
    }
    gzclose(file);
    if (failed) {
        std::free(buffer);
        return -1;
    }
    *out = buffer;
    return static_cast<long>(total);
}

long inflateCczData(const unsigned char* data, std::size_t size, unsigned char** out, std::string* problem) {
    *out = nullptr;
    const char* refusal = nullptr;
    unsigned long expected = 0;
    // Header: magic at 0, compression at 4, version at 6, four reserved bytes, inflated length at
    // 12, all big-endian.
    if (!data || size < kCczHeaderLength || std::memcmp(data, "CCZ!", 4) != 0) {
        refusal = "is not a CCZ file";
    } else if (readBigEndian16(data + 4) != 0) {
        refusal = "uses an unknown compression";
    } else if (readBigEndian16(data + 6) >= 3) {
        refusal = "has an unsupported version";
    } else {
        // The ratio test rounds down: a 1000-byte body allows up to 1000 * 1032 + 1031 bytes.
        expected = readBigEndian32(data + 12);
        // A length the body cannot hold is refused before the buffer for it is allocated.
        if (expected == 0 || expected > kMaxInflatedBytes || expected / kDeflateMaxRatio > size - kCczHeaderLength)
            refusal = "claims an impossible length";
    }
    if (refusal) {
        if (problem) *problem = refusal;
        return -1;
    }
    // Exactly the stated length, which the stream must fill.
    unsigned char* buffer = static_cast<unsigned char*>(std::malloc(expected));
    // Sheets are megabytes: a few large pages fault in far faster than hundreds of small ones.
    preferLargePages(buffer, expected);
    libdeflate_decompressor* decompressor = threadDecompressor();
    size_t inflated = 0;
    // The stream must fill the buffer exactly: a shorter body would leave the rest undefined.
    const libdeflate_result status =
        buffer && decompressor ? libdeflate_zlib_decompress(decompressor, data + kCczHeaderLength,
                                                            size - kCczHeaderLength, buffer, expected, &inflated)
                               : LIBDEFLATE_INSUFFICIENT_SPACE;
    // Given an output-length pointer, libdeflate may succeed with less output than the buffer
    // holds, so inflated is compared with expected as well.
    if (!buffer || !decompressor || status != LIBDEFLATE_SUCCESS || inflated != expected) {
        if (problem) {
            *problem = !buffer || !decompressor ? std::string("cannot be inflated: out of memory")
                                                : "is damaged (inflate status " + std::to_string(int(status)) + ", " +
                                                      std::to_string(inflated) + " of " + std::to_string(expected) +
                                                      " bytes)";
        }
        // Freeing a null buffer does nothing, so every failure path can free it.
        std::free(buffer);
        return -1;
    }
    *out = buffer;
    return static_cast<long>(expected);
}

}  // namespace platform
