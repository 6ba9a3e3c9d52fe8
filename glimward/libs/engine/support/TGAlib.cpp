/*
 * Loads a TGA file into a heap record whose status carries any failure, so the loader never stops
 * on a bad file. tgaLoad runs the steps in a fixed order. tgaLoadHeader reads the fixed header and
 * skips the image ID. checkHeader then refuses what the reader cannot hold, before anything is
 * allocated. One of the two pixel readers fills a zeroed buffer, and tgaFlipImage turns a top-down
 * file bottom-up. Both readers swap each pixel's first and third bytes, so colour pixels come out
 * in R, G, B order.
 */
#include "support/TGAlib.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "support/ZipUtils.h"

namespace glimward {

namespace {

// The fixed TGA header size in bytes; the image ID and then the pixels follow it.
constexpr int kHeaderLength = 18;

// Swaps byte 0 and byte 2 of each of count pixels, laid out bytesPerPixel apart; a fourth (alpha)
// byte stays where it is.
void swapRedAndBlue(unsigned char* pixels, size_t count, int bytesPerPixel) {
    for (size_t i = 0; i < count; ++i) {
        unsigned char* p = pixels + i * bytesPerPixel;
        const unsigned char first = p[0];
        p[0] = p[2];
        p[2] = first;
    }
}

// Both sides are widened to size_t before multiplying, so 32767 x 32767 cannot overflow an int.
size_t pixelCount(const sImageTGA* info) { return size_t(info->width) * size_t(info->height); }

// The header's promises checked before anything is allocated from them.
int32_t checkHeader(const sImageTGA* info) {
    if (info->type == 1) return TGA_ERROR_INDEXED_COLOR;
    if (info->type != 2 && info->type != 3 && info->type != 10) return TGA_ERROR_UNSUPPORTED_TYPE;
    if (info->width <= 0 || info->height <= 0 || info->bitsPerPixel < 8) return TGA_ERROR_UNSUPPORTED_TYPE;
    // A run-length pixel is held in four bytes.
    if (info->type == 10 && info->bitsPerPixel > 32) return TGA_ERROR_UNSUPPORTED_TYPE;
    // Whole bytes per pixel: 24 bits count as 3, so 1024 x 1024 at 24 bits needs 3 MiB.
    if (pixelCount(info) * (info->bitsPerPixel / 8) > kCCMaxInflatedLength) return TGA_ERROR_MEMORY;
    return TGA_OK;
}

}  // namespace

bool tgaLoadHeader(FILE* file, sImageTGA* info) {
    unsigned char header[kHeaderLength];
    if (std::fread(header, 1, kHeaderLength, file) != kHeaderLength) {
        info->status = TGA_ERROR_READING_FILE;
        return false;
    }
    info->type = header[2];
    // Each side is 16 bits, low byte first, read as signed, so a stored side above 32767 turns
    // negative and checkHeader refuses it.
    info->width = static_cast<int16_t>(header[12] | header[13] << 8);
    info->height = static_cast<int16_t>(header[14] | header[15] << 8);
    info->bitsPerPixel = header[16];
    // Bit 5 of the descriptor byte, when set, marks the first stored row as the top one.
    info->topRowFirst = (header[17] & 0x20) != 0;
    // The image ID field sits between the header and the pixels.
    if (header[0] != 0 && std::fseek(file, header[0], SEEK_CUR) != 0) {
        info->status = TGA_ERROR_READING_FILE;
        return false;
    }
    return true;
}

bool tgaLoadImageData(FILE* file, sImageTGA* info) {
    // Grey type 3 at 8 bits gives 1 byte per pixel, so the swap below is skipped.
    const int bytesPerPixel = info->bitsPerPixel / 8;
    const size_t length = pixelCount(info) * bytesPerPixel;
    if (std::fread(info->pixels, 1, length, file) != length) {
        info->status = TGA_ERROR_READING_FILE;
        return false;
    }
    // The file stores B, G, R (, A).
    if (bytesPerPixel >= 3) swapRedAndBlue(info->pixels, pixelCount(info), bytesPerPixel);
    return true;
}

bool tgaLoadRLEImageData(FILE* file, sImageTGA* info) {
    const int bytesPerPixel = info->bitsPerPixel / 8;
    unsigned char pixel[4] = {};
    int remaining = 0;
    bool repeat = false;
    const size_t total = pixelCount(info);
    // One loop step per output pixel. A packet byte holds a repeat flag and a count of further
    // pixels: 0x82 reads one pixel and writes it 3 times, while 0x02 reads 3 literal pixels. A
    // repeated pixel reuses the bytes already in pixel.
    for (size_t i = 0; i < total; ++i) {
        bool readPixel = true;
        if (remaining > 0) {
            --remaining;
            readPixel = !repeat;
        } else {
            const int packet = std::fgetc(file);
            // Running out of file ends the loop early, and the rest of the buffer keeps calloc's
            // zeros.
            if (packet == EOF) break;
            repeat = (packet & 0x80) != 0;
            remaining = packet & 0x7F;
        }
        if (readPixel) {
            if (std::fread(pixel, 1, bytesPerPixel, file) != size_t(bytesPerPixel)) break;
            if (bytesPerPixel >= 3) swapRedAndBlue(pixel, 1, bytesPerPixel);
        }
        std::memcpy(info->pixels + i * bytesPerPixel, pixel, bytesPerPixel);
    }
    return true;
}

void tgaFlipImage(sImageTGA* info) {
    const size_t rowLength = size_t(info->width) * (info->bitsPerPixel / 8);
    // At least 1 byte, so malloc is never asked for zero.
    unsigned char* row = static_cast<unsigned char*>(std::malloc(rowLength ? rowLength : 1));
    if (!row) {
        info->status = TGA_ERROR_MEMORY;
        return;
    }
    // Swaps row r with its mirror row. For height 5 that swaps rows 0 and 4, then 1 and 3, and
    // leaves the middle row 2 in place.
    for (int r = 0; r < info->height / 2; ++r) {
        unsigned char* top = info->pixels + size_t(r) * rowLength;
        unsigned char* bottom = info->pixels + size_t(info->height - 1 - r) * rowLength;
        std::memcpy(row, top, rowLength);
        std::memcpy(top, bottom, rowLength);
        std::memcpy(bottom, row, rowLength);
    }
    std::free(row);
    info->topRowFirst = 0;
}

sImageTGA* tgaLoad(const char* path) {
    sImageTGA* info = new (std::nothrow) sImageTGA();
    if (!info) return nullptr;
    FILE* file = std::fopen(path, "rb");
    if (!file) {
        info->status = TGA_ERROR_FILE_OPEN;
        return info;
    }
    // The header is read before checkHeader runs. checkHeader's result becomes the status, and on
    // failure the record is returned with no pixels.
    if (!tgaLoadHeader(file, info) || (info->status = checkHeader(info)) != TGA_OK) {
        std::fclose(file);
        return info;
    }
    // Zeroed, so that pixels a short run-length file never reaches stay black.
    info->pixels = static_cast<unsigned char*>(std::calloc(pixelCount(info), info->bitsPerPixel / 8));
    if (!info->pixels) {
        info->status = TGA_ERROR_MEMORY;
        std::fclose(file);
        return info;
    }
    // Type 10 takes the run-length path; checkHeader has already limited the type to 2, 3 or 10.
    const bool read = info->type == 10 ? tgaLoadRLEImageData(file, info) : tgaLoadImageData(file, info);
    std::fclose(file);
    if (!read) return info;
    // Only a full read reaches this line. The flip runs last, on the final pixels, and can still
    // set TGA_ERROR_MEMORY.
    info->status = TGA_OK;
    if (info->topRowFirst) tgaFlipImage(info);
    return info;
}

// Takes a record in any state: after an early failure pixels is null, and free of null does
// nothing.
void tgaDestroy(sImageTGA* info) {
    if (!info) return;
    std::free(info->pixels);
    delete info;
}

}  // namespace glimward
