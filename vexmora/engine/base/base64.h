#pragma once
// Base64 decoding for data embedded in text files (particle textures).

namespace engine {

// Decodes length characters of text into a new buffer stored through *out (free it with free()).
// Returns the number of bytes; on malformed input returns 0 and sets *out to NULL.
// Characters outside the alphabet are skipped; "=" ends the input.
int base64Decode(const unsigned char* text, unsigned int length, unsigned char** out);

}  // namespace engine
