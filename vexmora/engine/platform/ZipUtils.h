#pragma once
// Unpacking for the texture and particle loaders: zlib or gzip data in memory, ".gz" files and
// CCZ files (a 16-byte header around a zlib body). Every inflater stops at kCCMaxInflatedLength.
#include <cstddef>

namespace engine {

// Anything that inflates past this is refused with a log line instead of eating memory.
constexpr unsigned int kCCMaxInflatedLength = 64u * 1024u * 1024u;

// Inflates all of in (zlib or gzip header detected) into a new[] buffer; returns a zlib status
// (Z_OK on success). On failure out is NULL and outLength 0.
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
