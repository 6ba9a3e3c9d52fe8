// Compressed textures, particle data and tile layers come from files: the inflaters must survive
// any bytes. The first byte picks the path: 0 in memory, 1 a gzip file, 2 CCZ data.
#include "platform/Inflate.h"
#include "platform/Log.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
    if (!file) return false;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    return true;
}

// Every byte handed out is touched, so a short buffer shows under the sanitizers.
void touch(unsigned char* out, long length) {
    if ((length < 0) != (out == nullptr) || length > static_cast<long>(platform::kMaxInflatedBytes)) std::abort();
    if (out && length > 0) std::memset(out, 0, static_cast<std::size_t>(length));
    std::free(out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::setLogToStderr(false);
    if (size == 0) return 0;
    const uint8_t mode = data[0] % 3;
    unsigned char* out = nullptr;
    if (mode == 0) {
        std::size_t length = 0;
        const platform::InflateStatus status = platform::inflateMemory(data + 1, size - 1, 64, &out, &length);
        if ((status == platform::InflateStatus::Ok) != (out != nullptr)) std::abort();
        touch(out, out ? static_cast<long>(length) : -1);
        return 0;
    }
    if (mode == 2) {
        std::string problem;
        const long length = platform::inflateCczData(data + 1, size - 1, &out, &problem);
        touch(out, length);
        return 0;
    }
    if (!writeScratch(data + 1, size - 1)) return 0;
    const long length = platform::inflateGzipFile(scratchFile(), &out);
    touch(out, length);
    std::remove(scratchFile().c_str());
    return 0;
}
