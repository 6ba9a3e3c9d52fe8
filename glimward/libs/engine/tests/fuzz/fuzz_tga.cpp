// Arbitrary bytes as a TGA file: a record always comes back, and an image that loads holds
// exactly width x height pixels.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/TGAlib.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/asan_interface.h>
#define FUZZ_TGA_ASAN 1
#endif
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = "/tmp/fuzz_tga_" + std::to_string(getpid()) + ".tga";
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    glimward::sImageTGA* info = glimward::tgaLoad(path.c_str());
    if (!info) std::abort();
    if (info->status == glimward::TGA_OK) {
        if (!info->pixels || info->width <= 0 || info->height <= 0) std::abort();
        const std::size_t length = std::size_t(info->width) * info->height * (info->bitsPerPixel / 8);
#ifdef FUZZ_TGA_ASAN
        // Every byte must lie in the allocation: the sanitizer's shadow says so without a 64 MB copy.
        if (__asan_region_is_poisoned(info->pixels, length)) std::abort();
#else
        // Copies every byte, so a buffer shorter than its size shows.
        std::vector<std::uint8_t> copy(info->pixels, info->pixels + length);
#endif
    }
    glimward::tgaDestroy(info);
    std::remove(path.c_str());
    return 0;
}
