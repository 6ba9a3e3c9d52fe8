// Compressed textures and particle data come from files: the inflaters must survive any bytes.
// The first byte picks the path: 0 in memory, 1 a gzip file, 2 a CCZ file.
#include "ZipUtils.h"

#include "platform/Log.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Scratch files live in memory where there is a tmpfs: a disk file per input costs more than the parse.
std::string scratchFolder() { return ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp"; }

const std::string& scratchFile() {
    static const std::string path = scratchFolder() + "/fuzz_inflate_" + std::to_string(::getpid()) + ".bin";
    return path;
}

bool writeScratch(const uint8_t* data, size_t size) {
    std::FILE* file = std::fopen(scratchFile().c_str(), "wb");
    if (!file) {
        return false;
    }
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::setLogToStderr(false);
    if (size == 0) {
        return 0;
    }
    const uint8_t mode = data[0] % 3;
    std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    unsigned char* out = nullptr;
    if (mode == 0) {
        const int length = engine::ccInflateMemoryWithHint(reinterpret_cast<unsigned char*>(&body[0]),
                                                           static_cast<unsigned int>(body.size()), &out, 64);
        if ((length == 0) != (out == nullptr) || static_cast<unsigned int>(length) > engine::kCCMaxInflatedLength) {
            std::abort();
        }
        delete[] out;
        return 0;
    }
    if (!writeScratch(data + 1, size - 1)) {
        return 0;
    }
    const int length = mode == 1 ? engine::ccInflateGZipFile(scratchFile().c_str(), &out)
                                 : engine::ccInflateCCZFile(scratchFile().c_str(), &out);
    if ((length < 0) != (out == nullptr) || length > static_cast<int>(engine::kCCMaxInflatedLength)) {
        std::abort();
    }
    std::free(out);
    std::remove(scratchFile().c_str());
    return 0;
}
