/*
 * Inflates zlib or gzip data held in memory, gzip files, and CCZ files, with every result capped
 * at kCCMaxInflatedLength. The memory path starts from a size hint and doubles its new[] buffer
 * through growInflateBuffer whenever inflate fills it. The gzip-file path reads through gzread in
 * growing chunks, while the CCZ path checks a 16-byte header and then inflates in one call into a
 * buffer of the exact size the header declares. Results from the memory path are new[] buffers,
 * while the gzip and CCZ file paths hand back malloc buffers, so callers must free each with its
 * matching call.
 */
#include "ZipUtils.h"

#include "CCFileUtils.h"
#include "CCLog.h"
#include "platform/FileIO.h"

#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace engine {

namespace {

// Default first buffer for ccInflateMemory, 256 KiB.
constexpr unsigned int kDefaultInflateHint = 256 * 1024;
// The first gzread asks for 512 KiB, and later chunks double.
constexpr unsigned int kGZipFirstChunk = 512 * 1024;
// Magic (4 bytes), compression (2), version (2), four unread bytes, and the inflated length (4).
constexpr unsigned long kCCZHeaderLength = 16;
// Deflate never expands data more than 1032 to 1.
constexpr unsigned long kDeflateMaxRatio = 1032;

// CCZ header fields are big-endian.
unsigned int readBigEndian16(const unsigned char* bytes) {
    return (static_cast<unsigned int>(bytes[0]) << 8) | bytes[1];
}

unsigned int readBigEndian32(const unsigned char* bytes) {
    return (static_cast<unsigned int>(bytes[0]) << 24) | (static_cast<unsigned int>(bytes[1]) << 16) |
           (static_cast<unsigned int>(bytes[2]) << 8) | bytes[3];
}

// Doubles the buffer, keeping what was inflated so far; false past the cap.
bool growInflateBuffer(z_stream& stream, unsigned char*& buffer, unsigned int& bufferSize) {
    if (bufferSize >= kCCMaxInflatedLength) {
        CCLog("Inflated data passes %u bytes; refused", kCCMaxInflatedLength);
        return false;
    }
    // Doubles the size, with the last step trimmed to the cap, e.g. 256 KiB becomes 512 KiB.
    const unsigned int newSize = std::min(bufferSize * 2u, kCCMaxInflatedLength);
    unsigned char* grown = new (std::nothrow) unsigned char[newSize];
    if (!grown) {
        return false;
    }
    std::memcpy(grown, buffer, bufferSize);
    delete[] buffer;
    buffer = grown;
    // The stream is pointed at the free tail of the new buffer, just past the bytes already
    // inflated.
    stream.next_out = buffer + bufferSize;
    stream.avail_out = newSize - bufferSize;
    bufferSize = newSize;
    return true;
}

int inflateInto(unsigned char* in, unsigned int inLength, unsigned char*& buffer, unsigned int& bufferSize,
                unsigned int& outLength) {
    z_stream stream;
    // Zeroing leaves zalloc, zfree and opaque null, so zlib uses its default allocator.
    std::memset(&stream, 0, sizeof(stream));
    stream.next_in = in;
    stream.avail_in = inLength;
    stream.next_out = buffer;
    stream.avail_out = bufferSize;
    // 15 + 32: the zlib or gzip header is recognised by itself.
    int status = inflateInit2(&stream, 15 + 32);
    if (status != Z_OK) {
        return status;
    }
    for (;;) {
        status = inflate(&stream, Z_NO_FLUSH);
        if (status == Z_STREAM_END) {
            status = Z_OK;
            break;
        }
        if (status == Z_NEED_DICT) {
            // Streams that need a preset dictionary are treated as bad data.
            status = Z_DATA_ERROR;
        }
        if (status != Z_OK) {
            // Includes Z_BUF_ERROR: the input ended before the stream did.
            break;
        }
        // The buffer grows only when the output space is used up; otherwise inflate is simply
        // called again.
        if (stream.avail_out == 0 && !growInflateBuffer(stream, buffer, bufferSize)) {
            status = Z_MEM_ERROR;
            break;
        }
    }
    // Taken after any growth, from the final bufferSize.
    outLength = bufferSize - stream.avail_out;
    inflateEnd(&stream);
    return status;
}

}  // namespace

int ccInflateMemoryWithHint(unsigned char* in, unsigned int inLength, unsigned char** out,
                            unsigned int* outLength, unsigned int outLengthHint) {
    *out = nullptr;
    *outLength = 0;
    if (!in || inLength == 0) {
        return Z_DATA_ERROR;
    }
    // The hint is clamped, e.g. 0 becomes 64 and anything above the cap becomes the cap.
    unsigned int bufferSize = std::clamp(outLengthHint, 64u, kCCMaxInflatedLength);
    unsigned char* buffer = new (std::nothrow) unsigned char[bufferSize];
    if (!buffer) {
        return Z_MEM_ERROR;
    }
    unsigned int inflated = 0;
    // inflateInto may replace the buffer, and the reference keeps this pointer current for the
    // delete below.
    const int status = inflateInto(in, inLength, buffer, bufferSize, inflated);
    if (status != Z_OK) {
        delete[] buffer;
        return status;
    }
    *out = buffer;
    *outLength = inflated;
    return Z_OK;
}

int ccInflateMemoryWithHint(unsigned char* in, unsigned int inLength, unsigned char** out,
                            unsigned int outLengthHint) {
    unsigned int outLength = 0;
    const int status = ccInflateMemoryWithHint(in, inLength, out, &outLength, outLengthHint);
    // A stream that inflates to nothing hands back no buffer: callers free only what a length > 0 gives.
    if (status != Z_OK || !*out || outLength == 0) {
        if (status != Z_OK && in && inLength > 0) {
            CCLog("Cannot inflate %u bytes of compressed data (zlib status %d)", inLength, status);
        }
        delete[] *out;
        *out = nullptr;
        return 0;
    }
    // The byte count on success; every failure returns 0 with *out set to null.
    return static_cast<int>(outLength);
}

int ccInflateMemory(unsigned char* in, unsigned int inLength, unsigned char** out) {
    return ccInflateMemoryWithHint(in, inLength, out, kDefaultInflateHint);
}

// Returns the byte count with a malloc buffer in *out, or −1 with *out null.
int ccInflateGZipFile(const char* path, unsigned char** out) {
    *out = nullptr;
    // Opened through the platform, so a FIFO or folder in the file's place is refused, not waited on.
    const int fd = path ? platform::openRegularFile(path) : -1;
    // gzdopen takes over the descriptor, and gzclose below closes it.
    gzFile file = fd >= 0 ? gzdopen(fd, "rb") : nullptr;
    if (!file) {
        if (fd >= 0) {
            ::close(fd);
        }
        return -1;
    }
    unsigned int chunk = kGZipFirstChunk;
    unsigned int total = 0;
    unsigned char* buffer = static_cast<unsigned char*>(std::malloc(chunk));
    bool failed = buffer == nullptr;
    while (!failed) {
        // The buffer always holds total + chunk bytes, so each read fits exactly.
        const int read = gzread(file, buffer + total, chunk);
        if (read < 0) {
            CCLog("Cannot read gzip file %s", path);
            failed = true;
            break;
        }
        total += static_cast<unsigned int>(read);
        // A short read means the data has ended.
        if (static_cast<unsigned int>(read) < chunk) {
            break;
        }
        if (total >= kCCMaxInflatedLength) {
            CCLog("Gzip file %s inflates past %u bytes; refused", path, kCCMaxInflatedLength);
            failed = true;
            break;
        }
        // One byte past the cap is enough to tell an oversized file.
        chunk = std::min(chunk * 2u, kCCMaxInflatedLength + 1u - total);
        // Grows to hold the next chunk after the bytes read so far.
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
    return static_cast<int>(total);
}

int ccInflateCCZFile(const char* path, unsigned char** out) {
    *out = nullptr;
    unsigned long size = 0;
    unsigned char* data = CCFileUtils::sharedFileUtils()->getFileData(path, "rb", &size);
    if (!data || size == 0) {
        delete[] data;
        return -1;
    }
    const char* problem = nullptr;
    unsigned int expected = 0;
    // The header must be complete and start with the magic; compression 0 and versions 0 to 2 are
    // accepted.
    if (size < kCCZHeaderLength || std::memcmp(data, "CCZ!", 4) != 0) {
        problem = "is not a CCZ file";
    } else if (readBigEndian16(data + 4) != 0) {
        problem = "uses an unknown compression";
    } else if (readBigEndian16(data + 6) >= 3) {
        problem = "has an unsupported version";
    } else {
        expected = readBigEndian32(data + 12);
        // A length the body cannot hold is refused before the buffer for it is allocated.
        if (expected == 0 || expected > kCCMaxInflatedLength ||
            expected / kDeflateMaxRatio > size - kCCZHeaderLength) {
            problem = "claims an impossible length";
        }
    }
    if (problem) {
        CCLog("CCZ file %s %s", path, problem);
        delete[] data;
        return -1;
    }
    unsigned char* buffer = static_cast<unsigned char*>(std::malloc(expected));
    // uncompress gets exactly the declared size, so a body that inflates larger fails instead of
    // overrunning.
    uLongf inflated = expected;
    const int status = buffer ? uncompress(buffer, &inflated, data + kCCZHeaderLength, size - kCCZHeaderLength)
                              : Z_MEM_ERROR;
    // The file data is freed on every outcome, before the status is checked.
    delete[] data;
    // A body shorter than its header says would leave the rest of the buffer undefined.
    if (status != Z_OK || inflated != expected) {
        CCLog("CCZ file %s is damaged (zlib status %d, %lu of %u bytes)", path, status,
              static_cast<unsigned long>(inflated), expected);
        std::free(buffer);
        return -1;
    }
    *out = buffer;
    return static_cast<int>(expected);
}

}  // namespace engine
