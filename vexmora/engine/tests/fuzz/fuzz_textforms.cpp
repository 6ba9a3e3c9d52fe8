// Sprite-sheet and particle files feed these parsers text from outside.
#include "CCAutoreleasePool.h"
#include "CCGeometry.h"
#include "base64.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One copy of the input, ended by a terminating NUL, is parsed as a point, a size and a
    // rectangle.
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::CCPointFromString(text.c_str());
    engine::CCSizeFromString(text.c_str());
    const engine::CCRect rect = engine::CCRectFromString(text.c_str());
    // NaN compares false as well as a negative size does, so any such width or height aborts.
    if (!(rect.size.width >= 0 && rect.size.height >= 0)) {
        std::abort();
    }
    unsigned char* out = nullptr;
    const int n = engine::base64Decode(data, static_cast<unsigned int>(size), &out);
    // Base64 gives at most 3 bytes for 4 characters; the +1 allows for rounding, e.g. 5 input
    // bytes allow 5*3/4+1 = 4 decoded bytes.
    if (n < 0 || (n > 0 && !out) || static_cast<size_t>(n) > size * 3 / 4 + 1) {
        std::abort();
    }
    std::free(out);
    return 0;
}
