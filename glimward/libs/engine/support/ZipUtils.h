#pragma once
// Whole-file loading and zlib/gzip/CCZ inflating into malloc'd buffers the caller frees with
// free(), over the platform's one capped inflater.
#include <cstddef>

#include "platform/Inflate.h"

namespace glimward {

// Nothing this engine loads inflates past this; bigger output is refused as damaged or hostile data.
constexpr size_t kCCMaxInflatedLength = platform::kMaxInflatedBytes;

// The file's length with the whole file in *out; -1 with *out null when it cannot be read.
long ccLoadFileIntoMemory(const char* path, unsigned char** out);
// The inflated length of a zlib or gzip stream; 0 with *out null on any failure, a truncated
// stream included. The buffer may be larger than the data.
size_t ccInflateMemoryWithHint(const unsigned char* in, size_t inLength, unsigned char** out, size_t outLengthHint);
size_t ccInflateMemory(const unsigned char* in, size_t inLength, unsigned char** out);
long ccInflateGZipFile(const char* path, unsigned char** out);
// The header's length with the data; -1 (logged) when the file is not a CCZ file this engine reads,
// its header claims a length its body cannot hold, or its data does not inflate to exactly that length.
long ccInflateCCZFile(const char* path, unsigned char** out);

}  // namespace glimward
