/*
 * Wraps the platform decoder in lenient mode. The low-level form writes into a caller's buffer and
 * reports 0 or 1 errors; the allocating form sizes a malloc'd buffer, decodes into it and frees it
 * again on failure.
 */
#include "base/base64.h"

#include <cstdlib>

#include "platform/Base64.h"
#include "platform/Log.h"

namespace glimward {

int _base64Decode(const unsigned char* in, size_t inLength, unsigned char* out, size_t* outLength) {
    if (platform::base64Decode(in, inLength, platform::Base64Mode::Lenient, out, outLength)) return 0;
    platform::logLine("base64Decode: encoding incomplete: at least 2 bits missing");
    return 1;
}

size_t base64Decode(const unsigned char* in, size_t inLength, unsigned char** out) {
    *out = static_cast<unsigned char*>(std::malloc(platform::base64DecodedCapacity(inLength)));
    if (!*out) return 0;
    size_t length = 0;
    // On failure the buffer is freed, so callers only ever see null with a length of 0.
    if (_base64Decode(in, inLength, *out, &length) != 0) {
        platform::logLine("Base64Utils: error decoding");
        std::free(*out);
        *out = nullptr;
        return 0;
    }
    return length;
}

}  // namespace glimward
