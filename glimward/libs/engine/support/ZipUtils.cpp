#include "support/ZipUtils.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "base/ccMacros.h"
#include "platform/FileIO.h"
#include "platform/Inflate.h"
#include "platform/Log.h"

namespace glimward {

long ccLoadFileIntoMemory(const char* path, unsigned char** out) {
    NSAssert(out, "ccLoadFileIntoMemory: invalid 'out' parameter");
    *out = nullptr;
    // Regular files only, within the largest a bundle file may be: a pipe or a device is refused
    // (logged as not a regular file) instead of blocking or growing without end.
    std::size_t size = 0;
    std::unique_ptr<unsigned char[]> bytes = platform::readFileBuffer(path, platform::kMaxImageFileBytes, size);
    if (!bytes) return -1;
    unsigned char* buffer = static_cast<unsigned char*>(std::malloc(size > 0 ? size : 1));
    if (!buffer) return -1;
    std::memcpy(buffer, bytes.get(), size);
    *out = buffer;
    return static_cast<long>(size);
}

size_t ccInflateMemoryWithHint(const unsigned char* in, size_t inLength, unsigned char** out, size_t hint) {
    size_t length = 0;
    platform::inflateMemory(in, inLength, hint, out, &length);
    return length;
}

size_t ccInflateMemory(const unsigned char* in, size_t inLength, unsigned char** out) {
    return ccInflateMemoryWithHint(in, inLength, out, 256 * 1024);
}

long ccInflateGZipFile(const char* path, unsigned char** out) {
    NSAssert(out, "ccInflateGZipFile: invalid 'out' parameter");
    return platform::inflateGzipFile(path, out);
}

long ccInflateCCZFile(const char* path, unsigned char** out) {
    NSAssert(out, "ccInflateCCZFile: invalid 'out' parameter");
    *out = nullptr;
    // Inflated straight from the read buffer: a copy of it would only fault in more fresh pages.
    std::size_t fileLength = 0;
    const std::unique_ptr<unsigned char[]> file = platform::readFileBuffer(path, platform::kMaxImageFileBytes, fileLength);
    if (!file) return -1;
    std::string problem;
    const long length = platform::inflateCczData(file.get(), fileLength, out, &problem);
    if (length < 0) platform::logLine(std::string("ccInflateCCZFile: ") + path + " " + problem);
    return length;
}

}  // namespace glimward
