/*
 * Thin wrappers over the platform inflater that turn its results into the engine's older
 * conventions: zlib status codes, or a length with 0 or -1 for failure. The memory form with a
 * length pointer does the work. The two-argument and default-hint forms add cleanup and logging on
 * top of it. The file forms return -1 on failure, and the CCZ form reads the whole file through
 * CCFileUtils first.
 */
#include "ZipUtils.h"

#include "CCFileUtils.h"
#include "CCLog.h"

#include <zlib.h>

#include <cstdlib>
#include <string>

namespace engine {

namespace {

constexpr unsigned int kDefaultInflateHint = 256 * 1024;

// TooLarge and NoMemory both come out as Z_MEM_ERROR; a value outside the enum falls through to
// Z_DATA_ERROR.
int zlibStatus(platform::InflateStatus status) {
    switch (status) {
        case platform::InflateStatus::Ok: return Z_OK;
        case platform::InflateStatus::Damaged: return Z_DATA_ERROR;
        case platform::InflateStatus::TooLarge:
        case platform::InflateStatus::NoMemory: return Z_MEM_ERROR;
    }
    return Z_DATA_ERROR;
}

}  // namespace

int ccInflateMemoryWithHint(unsigned char* in, unsigned int inLength, unsigned char** out,
                            unsigned int* outLength, unsigned int outLengthHint) {
    std::size_t length = 0;
    // outLengthHint is only a first size guess handed to the platform; the real length comes back
    // through length.
    const int status = zlibStatus(platform::inflateMemory(in, inLength, outLengthHint, out, &length));
    *outLength = static_cast<unsigned int>(length);
    return status;
}

int ccInflateMemoryWithHint(unsigned char* in, unsigned int inLength, unsigned char** out,
                            unsigned int outLengthHint) {
    unsigned int outLength = 0;
    const int status = ccInflateMemoryWithHint(in, inLength, out, &outLength, outLengthHint);
    // A stream that inflates to nothing hands back no buffer: callers free only what a length > 0 gives.
    if (status != Z_OK || !*out || outLength == 0) {
        // Null or empty input fails quietly; only a real inflate error on some bytes is logged.
        if (status != Z_OK && in && inLength > 0) {
            CCLog("Cannot inflate %u bytes of compressed data (zlib status %d)", inLength, status);
        }
        std::free(*out);
        *out = nullptr;
        return 0;
    }
    return static_cast<int>(outLength);
}

int ccInflateMemory(unsigned char* in, unsigned int inLength, unsigned char** out) {
    return ccInflateMemoryWithHint(in, inLength, out, kDefaultInflateHint);
}

int ccInflateGZipFile(const char* path, unsigned char** out) {
    *out = nullptr;
    // A null path gives -1 without calling the platform.
    return path ? static_cast<int>(platform::inflateGzipFile(path, out)) : -1;
}

int ccInflateCCZFile(const char* path, unsigned char** out) {
    *out = nullptr;
    unsigned long size = 0;
    unsigned char* data = CCFileUtils::sharedFileUtils()->getFileData(path, "rb", &size);
    // getFileData hands back a new[] buffer, so it is freed with delete[]; an empty file counts as
    // a failure.
    if (!data || size == 0) {
        delete[] data;
        return -1;
    }
    std::string problem;
    const long length = platform::inflateCczData(data, size, out, &problem);
    delete[] data;
    if (length < 0) {
        // problem carries the platform's wording of the failure, printed after the path.
        CCLog("CCZ file %s %s", path, problem.c_str());
        return -1;
    }
    return static_cast<int>(length);
}

}  // namespace engine
