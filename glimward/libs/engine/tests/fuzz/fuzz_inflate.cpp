// Arbitrary bytes through the in-memory inflate, the CCZ reader and base64: each either fails
// cleanly (null buffer) or returns a buffer of the length it reports.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "ZipUtils.h"
#include "base64.h"
#include "platform/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = (platform::setLogToStderr(false), true);
    (void)quiet;
    unsigned char* out = nullptr;
    std::size_t length = glimward::ccInflateMemoryWithHint(data, size, &out, 64);
    if (out && length) std::memset(out, 0, length);
    std::free(out);

    out = nullptr;
    glimward::base64Decode(data, size, &out);
    std::free(out);

    static const std::string path = "/tmp/fuzz_inflate_" + std::to_string(getpid()) + ".ccz";
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
        out = nullptr;
        long cczLength = glimward::ccInflateCCZFile(path.c_str(), &out);
        if ((cczLength < 0) != (out == nullptr)) std::abort();
        if (out && cczLength > 0) std::memset(out, 0, static_cast<std::size_t>(cczLength));
        std::free(out);
        std::remove(path.c_str());
    }
    return 0;
}
