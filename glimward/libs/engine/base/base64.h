#pragma once
// Standard base64 (RFC 4648 alphabet). Characters outside the alphabet are skipped; decoding
// stops at the first '='.
#include <cstddef>

namespace glimward {

// Decodes into `out` (at least inLength * 3 / 4 + 1 bytes); the number of errors (0 or 1).
int _base64Decode(const unsigned char* in, size_t inLength, unsigned char* out, size_t* outLength);
// The decoded length with a malloc'd buffer in *out (caller frees); 0 with *out null on error.
size_t base64Decode(const unsigned char* in, size_t inLength, unsigned char** out);

}  // namespace glimward
