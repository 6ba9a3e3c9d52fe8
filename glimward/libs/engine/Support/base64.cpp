/*
 * Decodes standard base64 text. Characters outside the alphabet, such as line breaks, are skipped,
 * decoding stops at the first '=', and base64Decode allocates the output and discards it when the
 * tail cannot form a byte.
 */
#include "base64.h"

#include <cstdlib>

#include "platform/Log.h"

namespace glimward {

namespace {

int valueOf(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    // Maps A-Z to 0-25, a-z to 26-51 and digits to 52-61; -1 marks a character that is skipped.
    if (c == '/') return 63;
    return -1;
}

}  // namespace

int _base64Decode(const unsigned char* in, size_t inLength, unsigned char* out, size_t* outLength) {
    unsigned long accumulator = 0;
    int count = 0;
    size_t o = 0;
    int errors = 0;
    bool padded = false;
    for (size_t i = 0; i < inLength; ++i) {
        if (in[i] == '=') {
            padded = true;
            break;
        }
        int value = valueOf(in[i]);
        if (value < 0) continue;
        accumulator += static_cast<unsigned long>(value);
        // Every fourth character completes 24 bits, which are written as three bytes from high to
        // low.
        if (++count == 4) {
            out[o++] = static_cast<unsigned char>(accumulator >> 16);
            out[o++] = static_cast<unsigned char>(accumulator >> 8);
            out[o++] = static_cast<unsigned char>(accumulator);
            accumulator = 0;
            count = 0;
        } else {
            accumulator <<= 6;
        }
    }
    // Without an '=', a partial final group is dropped and no error is counted.
    if (padded) {
        // The accumulator has been shifted once more than the characters it holds.
        if (count == 3) {
            // For "TWE=", the values 19, 22 and 4 leave 5071104, which gives the bytes 77 and 97.
            out[o++] = static_cast<unsigned char>(accumulator >> 16);
            out[o++] = static_cast<unsigned char>(accumulator >> 8);
        } else if (count == 2) {
            // Two characters hold 12 bits shifted up by 6, so >>10 takes the top 8 of them.
            out[o++] = static_cast<unsigned char>(accumulator >> 10);
        } else if (count == 1) {
            // One character gives only 6 bits, too few for a byte.
            platform::logLine("base64Decode: encoding incomplete: at least 2 bits missing");
            ++errors;
        }
    }
    *outLength = o;
    // Returns the error count; out must already have room for the decoded bytes.
    return errors;
}

size_t base64Decode(const unsigned char* in, size_t inLength, unsigned char** out) {
    // Whole groups give 3 bytes, a padded tail up to 2; a float estimate fell short on long texts.
    *out = static_cast<unsigned char*>(std::malloc(inLength / 4 * 3 + 3));
    // A failed allocation returns 0 with *out null.
    if (!*out) return 0;
    size_t length = 0;
    // On any error the buffer is freed and *out is reset, so callers see either null or a complete
    // result.
    if (_base64Decode(in, inLength, *out, &length) != 0) {
        platform::logLine("Base64Utils: error decoding");
        std::free(*out);
        *out = nullptr;
        return 0;
    }
    return length;
}

}  // namespace glimward
