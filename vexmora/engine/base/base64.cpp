/*
 * Decodes into a fresh malloc'd buffer sized by the platform's capacity function. The buffer is
 * handed to the caller through *out, or freed and set to NULL when decoding fails.
 */
#include "base64.h"

#include "platform/Base64.h"

#include <cstdlib>

namespace engine {

int base64Decode(const unsigned char* text, unsigned int length, unsigned char** out) {
    // *out is set before the NULL check, so a failed allocation also leaves it NULL.
    unsigned char* buffer = static_cast<unsigned char*>(std::malloc(platform::base64DecodedCapacity(length)));
    *out = buffer;
    if (!buffer) {
        return 0;
    }
    std::size_t written = 0;
    if (!platform::base64Decode(text, length, platform::Base64Mode::Lenient, buffer, &written)) {
        std::free(buffer);
        *out = nullptr;
        return 0;
    }
    return static_cast<int>(written);
}

}  // namespace engine
