/*
 * Reads files whole into memory and passes compressed bytes to the platform's inflate routines.
 * Lengths come back as the return value and the data in *out. ccInflateCCZFile loads the file
 * first and frees the compressed copy once it has been inflated.
 */
#include "ZipUtils.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ccMacros.h"
#include "platform/Inflate.h"
#include "platform/Log.h"

namespace glimward {

long ccLoadFileIntoMemory(const char* path, unsigned char** out) {
    NSAssert(out, "ccLoadFileIntoMemory: invalid 'out' parameter");
    *out = nullptr;
    FILE* file = std::fopen(path, "rb");
    if (!file) return -1;
    long size = -1;
    // The size comes from seeking to the end and reading the position, and the file is rewound
    // before the read.
    if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
    if (size < 0 || std::fseek(file, 0, SEEK_SET) != 0) {
        std::fclose(file);
        return -1;
    }
    // An empty file still gets a one-byte buffer, so success returns a non-null pointer with size
    // 0.
    unsigned char* buffer = static_cast<unsigned char*>(std::malloc(size > 0 ? size : 1));
    // A short read counts as failure and frees the buffer; on success the caller owns the buffer
    // and releases it with free().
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
    // Stays 0 unless the platform call writes a length.
    size_t length = 0;
    platform::inflateMemory(in, inLength, hint, out, &length);
    return length;
}

size_t ccInflateMemory(const unsigned char* in, size_t inLength, unsigned char** out) {
    // Starts from a hint of 256 KiB.
    return ccInflateMemoryWithHint(in, inLength, out, 256 * 1024);
}

long ccInflateGZipFile(const char* path, unsigned char** out) {
    NSAssert(out, "ccInflateGZipFile: invalid 'out' parameter");
    return platform::inflateGzipFile(path, out);
}

long ccInflateCCZFile(const char* path, unsigned char** out) {
    NSAssert(out, "ccInflateCCZFile: invalid 'out' parameter");
    *out = nullptr;
    unsigned char* file = nullptr;
    const long fileLength = ccLoadFileIntoMemory(path, &file);
    if (fileLength < 0) return -1;
    std::string problem;
    const long length = platform::inflateCczData(file, static_cast<size_t>(fileLength), out, &problem);
    // The compressed bytes are freed whether inflating worked or not.
    std::free(file);
    // Only a negative length is logged, together with the path and the platform's reason.
    if (length < 0) platform::logLine(std::string("ccInflateCCZFile: ") + path + " " + problem);
    return length;
}

}  // namespace glimward
