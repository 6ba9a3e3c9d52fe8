#pragma once
// A small TGA reader: uncompressed true colour (type 2) and grey (type 3), and run-length true
// colour (type 10). Pixels come out bottom row first, each in R, G, B (, A) order. It never stops
// on a bad file: the record's status tells what went wrong.
#include <cstdint>
#include <cstdio>

namespace glimward {

enum {
    TGA_OK = 0,
    TGA_ERROR_FILE_OPEN = 1,
    TGA_ERROR_READING_FILE = 2,
    TGA_ERROR_INDEXED_COLOR = 3,
    TGA_ERROR_MEMORY = 4,
    // Also a side of zero or less, a depth under 8 bits, or run-length pixels over 32 bits.
    TGA_ERROR_UNSUPPORTED_TYPE = 5,
};

struct sImageTGA {
    int32_t status = TGA_OK;
    uint8_t type = 0;
    uint8_t bitsPerPixel = 0;
    int16_t width = 0;
    int16_t height = 0;
    // width x height x bitsPerPixel / 8 bytes (malloc'd), bottom row first.
    unsigned char* pixels = nullptr;
    // The file's rows run from the top; cleared once the rows are put bottom-up.
    int32_t topRowFirst = 0;
};

// A new record (free it with tgaDestroy), or null when even that cannot be allocated.
// Images above the engine's 64 MiB data limit are refused as out of memory.
sImageTGA* tgaLoad(const char* path);
// Steps of tgaLoad; each returns false after setting the status.
bool tgaLoadHeader(FILE* file, sImageTGA* info);
bool tgaLoadImageData(FILE* file, sImageTGA* info);
// A file that ends early leaves the remaining pixels zero; that is not an error.
bool tgaLoadRLEImageData(FILE* file, sImageTGA* info);
void tgaFlipImage(sImageTGA* info);
// Frees the pixels and the record; null is ignored.
void tgaDestroy(sImageTGA* info);

}  // namespace glimward
