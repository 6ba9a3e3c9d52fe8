// Promotion images come from a server: any body must be kept as a PNG or refused, never crash.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "PromoDownloader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string png;
    if (PromoDownloader::decodeImageToPng(bytes, png) ? png.empty() : !png.empty()) std::abort();
    return 0;
}
