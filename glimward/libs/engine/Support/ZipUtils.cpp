#include "ZipUtils.h"

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ccMacros.h"
#include "platform/Log.h"

namespace glimward {

long ccLoadFileIntoMemory(const char* path, unsigned char** out) {
    NSAssert(out, "ccLoadFileIntoMemory: invalid 'out' parameter");
    *out = nullptr;
    FILE* file = std::fopen(path, "rb");
    if (!file) return -1;
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
    if (size < 0 || std::fseek(file, 0, SEEK_SET) != 0) {
        std::fclose(file);
        return -1;
    }
    unsigned char* buffer = static_cast<unsigned char*>(std::malloc(size > 0 ? size : 1));
    if (!buffer || std::fread(buffer, 1, size, file) != static_cast<size_t>(size)) {
        std::free(buffer);
        std::fclose(file);
        return -1;
    }
    std::fclose(file);
    *out = buffer;
    return size;
}

size_t ccInflateMemoryWithHint(const unsigned char* in, size_t inLength, unsigned char** out, size_t hint) {
    *out = nullptr;
    if (hint == 0) hint = 1;
    size_t size = hint;
    unsigned char* buffer = static_cast<unsigned char*>(std::malloc(size));
    if (!buffer) return 0;
    z_stream stream{};
    stream.next_in = const_cast<Bytef*>(in);
    stream.avail_in = static_cast<uInt>(inLength);
    stream.next_out = buffer;
    stream.avail_out = static_cast<uInt>(size);
    if (inflateInit2(&stream, 15 + 32) != Z_OK) {
        std::free(buffer);
        return 0;
    }
    for (;;) {
        int result = inflate(&stream, Z_NO_FLUSH);
        if (result == Z_STREAM_END) {
            size_t length = size - stream.avail_out;
            if (inflateEnd(&stream) != Z_OK) break;
            *out = buffer;
            return length;
        }
        if (result == Z_NEED_DICT || result == Z_DATA_ERROR || result == Z_MEM_ERROR) {
            inflateEnd(&stream);
            break;
        }
        // Output space left and no input to go on with: the stream is cut short. More room
        // would not help, and doubling without end would only exhaust memory.
        if (stream.avail_out > 0 && stream.avail_in == 0) {
            inflateEnd(&stream);
            break;
        }
        if (stream.avail_out > 0) continue;
        if (size >= kCCMaxInflatedLength) {
            platform::logLine("ccInflateMemory: data inflates past the size limit; refused");
            inflateEnd(&stream);
            break;
        }
        unsigned char* grown = static_cast<unsigned char*>(std::realloc(buffer, size * 2));
        if (!grown) {
            inflateEnd(&stream);
            break;
        }
        buffer = grown;
        stream.next_out = buffer + size;
        stream.avail_out = static_cast<uInt>(size);
        size *= 2;
    }
    std::free(buffer);
    return 0;
}

size_t ccInflateMemory(const unsigned char* in, size_t inLength, unsigned char** out) {
    return ccInflateMemoryWithHint(in, inLength, out, 256 * 1024);
}

long ccInflateGZipFile(const char* path, unsigned char** out) {
    NSAssert(out, "ccInflateGZipFile: invalid 'out' parameter");
    *out = nullptr;
    gzFile file = gzopen(path, "rb");
    if (!file) return -1;
    unsigned request = 512 * 1024;
    size_t total = request;
    unsigned char* buffer = static_cast<unsigned char*>(std::malloc(total));
    if (!buffer) {
        gzclose(file);
        return -1;
    }
    size_t offset = 0;
    for (;;) {
        int count = gzread(file, buffer + offset, request);
        if (count < 0) {
            std::free(buffer);
            gzclose(file);
            return -1;
        }
        if (count == 0) break;
        offset += static_cast<size_t>(count);
        if (static_cast<unsigned>(count) < request) break;
        if (offset >= kCCMaxInflatedLength) {
            platform::logLine(std::string("ccInflateGZipFile: file inflates past the size limit; refused: ") + path);
            std::free(buffer);
            gzclose(file);
            return -1;
        }
        request *= 2;
        total += request;
        unsigned char* grown = static_cast<unsigned char*>(std::realloc(buffer, total));
        if (!grown) {
            std::free(buffer);
            gzclose(file);
            return -1;
        }
        buffer = grown;
    }
    gzclose(file);
    *out = buffer;
    return static_cast<long>(offset);
}

long ccInflateCCZFile(const char* path, unsigned char** out) {
    NSAssert(out, "ccInflateCCZFile: invalid 'out' parameter");
    *out = nullptr;
    unsigned char* file = nullptr;
    long fileLength = ccLoadFileIntoMemory(path, &file);
    if (fileLength < 16) {
        std::free(file);
        return -1;
    }
    auto be16 = [&](int at) { return unsigned(file[at]) << 8 | file[at + 1]; };
    const unsigned long length = (unsigned long)file[12] << 24 | (unsigned long)file[13] << 16 |
                                 (unsigned long)file[14] << 8 | file[15];
    if (std::memcmp(file, "CCZ!", 4) != 0 || be16(6) >= 3 || be16(4) != 0 || length > kCCMaxInflatedLength) {
        std::free(file);
        return -1;
    }
    unsigned char* buffer = static_cast<unsigned char*>(std::malloc(length > 0 ? length : 1));
    if (!buffer) {
        std::free(file);
        return -1;
    }
    uLongf inflated = length;
    int result = uncompress(buffer, &inflated, file + 16, static_cast<uLong>(fileLength - 16));
    std::free(file);
    // A header that promises more than the data holds would hand out uninitialised bytes.
    if (result != Z_OK || inflated != length) {
        if (result == Z_OK) platform::logLine(std::string("ccInflateCCZFile: length in header does not match data: ") + path);
        std::free(buffer);
        return -1;
    }
    *out = buffer;
    return static_cast<long>(length);
}

}  // namespace glimward
