#pragma once
// Size-capped unpacking for both engines' loaders: zlib or gzip streams in memory, ".gz" files
// and CCZ data (a 16-byte big-endian header "CCZ!", compression 0 = zlib, version < 3, 4 reserved
// bytes, inflated length, then one zlib stream). Every buffer is malloc'd; the caller frees it.
#include <cstddef>
#include <string>

namespace platform {

// Nothing either game loads inflates past this; bigger output is refused as damaged or hostile.
constexpr std::size_t kMaxInflatedBytes = 64u * 1024u * 1024u;

enum class InflateStatus { Ok, Damaged, TooLarge, NoMemory };

// Inflates all of in (zlib or gzip header detected), starting with a buffer of `hint` bytes
// (clamped to 64 .. the cap) and doubling it. Ok with the buffer, even for an empty stream;
// otherwise *out is null and *outLength 0, and TooLarge is logged. A cut-short stream is Damaged.
InflateStatus inflateMemory(const unsigned char* in, std::size_t inLength, std::size_t hint, unsigned char** out,
                            std::size_t* outLength);

// The whole inflated content of a gzip (or plain) regular file, or -1 with *out null; a file
// that cannot be opened or read, or inflates past the cap, is logged. Never waits on a FIFO.
long inflateGzipFile(const std::string& path, unsigned char** out);

// The inflated length of CCZ data, or -1 with *out null and *problem saying why in a few words
// ("is not a CCZ file", "claims an impossible length", "is damaged"...).
long inflateCczData(const unsigned char* data, std::size_t size, unsigned char** out, std::string* problem);

}  // namespace platform
