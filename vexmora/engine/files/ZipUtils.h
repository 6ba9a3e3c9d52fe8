#pragma once
// Unpacking for the texture and particle loaders: zlib or gzip data in memory, ".gz" files and
// CCZ files, over the platform's one capped inflater. Every inflater stops at kCCMaxInflatedLength.
#include "platform/Inflate.h"

namespace engine {

// Anything that inflates past this is refused with a log line instead of eating memory.
constexpr unsigned int kCCMaxInflatedLength = static_cast<unsigned int>(platform::kMaxInflatedBytes);

// Inflates all of in (zlib or gzip header detected) into a malloc'd buffer (free it); returns a
// zlib status (Z_OK on success). On failure out is NULL and outLength 0.
int ccInflateMemoryWithHint(unsigned char* in, unsigned int inLength, unsigned char** out,
                            unsigned int* outLength, unsigned int outLengthHint);
// The inflated length, or 0 with out NULL on any failure.
int ccInflateMemoryWithHint(unsigned char* in, unsigned int inLength, unsigned char** out,
                            unsigned int outLengthHint);
// The same with a 256 KB first guess.
int ccInflateMemory(unsigned char* in, unsigned int inLength, unsigned char** out);

// Bytes read, or -1; out is a malloc'd block (free it).
int ccInflateGZipFile(const char* path, unsigned char** out);
// The uncompressed length, or -1; out is a malloc'd block (free it).
int ccInflateCCZFile(const char* path, unsigned char** out);

}  // namespace engine
