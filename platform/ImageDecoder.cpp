/*
 * PNG and JPEG bytes are decoded here into straight RGBA8 or into a texture's upload layout. A PNG
 * is first offered to the fastpng path, which checks every chunk, inflates all IDAT data in one
 * call and unfilters it row by row. When that path declines, decodeRgba hands the bytes to libpng
 * or libjpeg by their signature, and the converted entry point then finds the lowest visible row
 * and converts the kept rows itself. On both paths the caller's picture outputs are written only
 * after a whole decode has succeeded, so a failure leaves them as they were.
 */
#include "ImageDecoder.h"

#include "Log.h"
#include "FileIO.h"
#include "PixelConversion.h"
#include "ProcessMemory.h"

#include <jpeglib.h>
#include <libdeflate.h>
#include <png.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace platform {

namespace {

using Pixels = std::vector<std::uint8_t>;

// Straight RGBA8 from the fallback decoders, width * height * 4 bytes; hasAlpha tells whether the
// file itself carried alpha, not whether any pixel is see-through.
struct Decoded {
    Pixels pixels;
    int width = 0;
    int height = 0;
    bool hasAlpha = false;
};

// The eight-byte PNG signature; shorter input is never taken for a PNG.
bool isPng(const unsigned char* bytes, std::size_t length) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return length >= 8 && std::memcmp(bytes, kSignature, 8) == 0;
}

// A JPEG starts with the start-of-image marker FF D8, followed by the 0xFF of its next marker.
bool isJpeg(const unsigned char* bytes, std::size_t length) {
    return length >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

// Callers have passed imageSizeAllowed first, so the product stays within kMaxImagePixels * 4
// bytes. Reserving before resizing lets preferLargePages see the block before resize first writes
// to it; a bad_alloc from either step becomes false.
bool allocate(Pixels& pixels, unsigned long width, unsigned long height) {
    try {
        const std::size_t bytes = static_cast<std::size_t>(width) * height * 4;
        pixels.reserve(bytes);
        preferLargePages(pixels.data(), bytes);
        pixels.resize(bytes);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// The usual PNG (8-bit RGB or RGBA, not interlaced, no chunk that changes colours) is read here in
// one whole-buffer inflate, row by row into the caller's layout. Any other file, and any damage at
// all, is left to libpng, which then decides what the file gives: the two never differ on a picture.
namespace fastpng {

// PNG stores chunk lengths, CRCs and the IHDR sizes as big-endian 32-bit fields.
std::uint32_t bigEndian(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// True when any pixel of the RGBA8 row is not fully transparent. Whole pixels are or-ed together
// without an early exit, so the loop vectorises; byte 3 of the result is every alpha or-ed.
bool rowCovered(const unsigned char* rgba, std::size_t width) {
    std::uint32_t any = 0;
    for (std::size_t x = 0; x < width; ++x) {
        std::uint32_t pixel;
        std::memcpy(&pixel, rgba + x * 4, 4);
        any |= pixel;
    }
    // The word is copied in and back out with memcpy, so byte 3 is the or of every alpha whatever
    // the machine's byte order.
    unsigned char bytes[4];
    std::memcpy(bytes, &any, 4);
    return bytes[3] != 0;
}

bool isType(const unsigned char* type, const char* name) { return std::memcmp(type, name, 4) == 0; }

// Text, time and pixel size say nothing about colours.
bool changesNoPixel(const unsigned char* type) {
    for (const char* name : {"tEXt", "zTXt", "iTXt", "tIME", "pHYs"})
        if (isType(type, name)) return true;
    return false;
}

// What scan gathers for decode: the IHDR size, 3 or 4 bytes per pixel, and the IDAT payloads
// joined into one zlib stream.
struct File {
    unsigned long width = 0;
    unsigned long height = 0;
    int channels = 0;
    std::vector<unsigned char> data;  // every IDAT's bytes, in order
};

// Every chunk's length and CRC up to IEND; false for a file this path does not take.
bool scan(const unsigned char* bytes, std::size_t length, File& file) {
    // Chunks start after the 8-byte signature, which the caller has already matched with isPng.
    // Each chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC, hence the 12.
    std::size_t at = 8;
    bool header = false, inData = false, dataDone = false;
    for (;;) {
        // Fewer than 12 bytes left means the file ends inside a chunk header or before IEND.
        if (length - at < 12) return false;
        const std::uint32_t size = bigEndian(bytes + at);
        // A PNG length may not exceed 2^31 - 1, and the data plus its CRC must fit in what
        // remains.
        if (size > 0x7FFFFFFFu || size > length - at - 12) return false;
        const unsigned char* type = bytes + at + 4;
        const unsigned char* data = type + 4;
        // The CRC covers the type and the data, size + 4 bytes.
        if (libdeflate_crc32(0, type, size + 4) != bigEndian(data + size)) return false;
        at += 12 + std::size_t(size);
        if (!header) {
            // IHDR must come first and be 13 bytes: width, height, bit depth, colour type,
            // compression, filter and interlace.
            if (!isType(type, "IHDR") || size != 13) return false;
            file.width = bigEndian(data);
            file.height = bigEndian(data + 4);
            // Bit depth 8, RGB (2) or RGBA (6), deflate, adaptive filters, no interlace.
            if (data[8] != 8 || (data[9] != 2 && data[9] != 6) || data[10] || data[11] || data[12]) return false;
            if (!imageSizeAllowed(file.width, file.height)) return false;
            file.channels = data[9] == 6 ? 4 : 3;
            header = true;
        } else if (isType(type, "IDAT")) {
            // IDAT chunks must be consecutive: an IDAT after another chunk has ended the data
            // refuses the file.
            if (dataDone) return false;
            inData = true;
            file.data.insert(file.data.end(), data, data + size);
        } else {
            // Any chunk after IDAT closes the data, so IEND returns true only when at least one
            // IDAT came before it.
            dataDone = inData;
            if (isType(type, "IEND")) return dataDone;
            // Every other chunk type, whatever it holds, sends the file to libpng.
            if (!changesNoPixel(type)) return false;
        }
    }
}

// The Paeth predictor picks whichever of left a, above b and upper-left c is nearest to a + b - c,
// ties going to a, then b; pa, pb and pc are that estimate's distances from a, b and c.
inline unsigned char paeth(int a, int b, int c) {
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    return static_cast<unsigned char>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// One row of filtered bytes back to pixels; `above` is the previous row's pixels (zeros for the first).
template <int Bpp>
bool unfilter(int filter, const unsigned char* __restrict in, const unsigned char* __restrict above,
              unsigned char* __restrict row, std::size_t n) {
    // filter is the row's leading type byte: 0 None, 1 Sub, 2 Up, 3 Average, 4 Paeth. Every sum
    // wraps modulo 256 through the cast.
    switch (filter) {
    case 0:
        std::memcpy(row, in, n);
        return true;
    case 1:
        // Sub: the first pixel has no left neighbour, so its Bpp bytes pass through unchanged.
        std::memcpy(row, in, Bpp);
        for (std::size_t i = Bpp; i < n; ++i) row[i] = static_cast<unsigned char>(in[i] + row[i - Bpp]);
        return true;
    case 2:
        for (std::size_t i = 0; i < n; ++i) row[i] = static_cast<unsigned char>(in[i] + above[i]);
        return true;
    case 3:
        // Average of left and above; for the first pixel left counts as zero, leaving above / 2.
        for (std::size_t i = 0; i < Bpp; ++i) row[i] = static_cast<unsigned char>(in[i] + (above[i] >> 1));
        for (std::size_t i = Bpp; i < n; ++i)
            row[i] = static_cast<unsigned char>(in[i] + ((row[i - Bpp] + above[i]) >> 1));
        return true;
    case 4:
        // With left and upper-left both zero, Paeth picks above, so the first pixel adds above
        // alone.
        for (std::size_t i = 0; i < Bpp; ++i) row[i] = static_cast<unsigned char>(in[i] + above[i]);
        for (std::size_t i = Bpp; i < n; ++i)
            row[i] = static_cast<unsigned char>(in[i] + paeth(row[i - Bpp], above[i], above[i - Bpp]));
        return true;
    default:
        // A filter type above 4 is refused, so the file goes to libpng.
        return false;
    }
}

struct DecompressorDeleter {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

// Clamps the caller's answer into 0..height; with no keep every row is kept. For a height of 100,
// an answer of 120 keeps 100 rows and -5 keeps none.
int keptRows(RowsToKeep keep, int height, int lastCovered) {
    return keep ? std::max(0, std::min(height, keep(height, lastCovered))) : height;
}

// The rows land in `kept` converted, the picture's shape in `out`. The filtered bytes are inflated
// into `scratch`, or without one into the tail of the same buffer: row y's pixels never reach past
// the start of row y + 1's filtered bytes. Transparent rows are zeroed only once a visible row or
// the kept height needs them.
template <typename Buffer>
bool decode(const unsigned char* bytes, std::size_t length, PixelLayout layout, bool premultiply, RowsToKeep keep,
            PixelBuffer* scratch, Buffer& kept, ConvertedImage& out) {
    File file;
    if (!scan(bytes, length, file)) return false;
    const std::size_t width = file.width, height = file.height;
    // rowBytes is one unfiltered row; each filtered row adds one filter byte in front of it.
    const std::size_t rowBytes = width * file.channels;
    const std::size_t filtered = height * (rowBytes + 1);
    const std::size_t outRow = width * bytesPerPixel(layout);
    // Without scratch the one buffer holds the output with the filtered data at its tail. For an
    // RGB picture 2 by 2 into a 4-byte layout, filtered is 14 and the output 16, so filtered rows
    // start at byte 2 and row 1's at byte 9, past row 0's output in bytes 0 to 7.
    const std::size_t total = scratch ? height * outRow : std::max(filtered, height * outRow);
    // The unique_ptr frees the inflater on every return below.
    std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> inflater(libdeflate_alloc_decompressor());
    if (!inflater) return false;
    Buffer pixels;
    std::vector<unsigned char> rows;
    try {
        pixels.reserve(total);
        preferLargePages(pixels.data(), total);
        pixels.resize(total);
        // A scratch already big enough is reused as it is; a smaller one is released and reserved
        // anew, so the large-page hint applies to the fresh block before resize touches it.
        if (scratch && scratch->size() < filtered) {
            scratch->clear();
            scratch->shrink_to_fit();
            scratch->reserve(filtered);
            preferLargePages(scratch->data(), filtered);
            scratch->resize(filtered);
        }
        // Three work rows: the previous unfiltered row, the current one, and a width * 4 row for
        // RGB widened to RGBA.
        rows.resize(rowBytes * 2 + width * 4);
    } catch (const std::bad_alloc&) {
        return false;
    }
    unsigned char* in = scratch ? scratch->data() : pixels.data() + (total - filtered);
    // Exactly the rows, and nothing after the stream: anything else is libpng's to judge.
    std::size_t used = 0;
    // With no output-length pointer libdeflate succeeds only when the stream fills exactly
    // filtered bytes; comparing used with the IDAT size also sends a file with trailing data to
    // libpng.
    if (libdeflate_zlib_decompress_ex(inflater.get(), file.data.data(), file.data.size(), in, filtered, &used,
                                      nullptr) != LIBDEFLATE_SUCCESS ||
        used != file.data.size())
        return false;
    const bool alpha = file.channels == 4;
    const bool lazy = premultiply && alpha;  // transparent rows come out as zeros
    unsigned char* above = rows.data();
    unsigned char* row = above + rowBytes;
    unsigned char* const widened = row + rowBytes;  // an RGB row with its alpha bytes added
    // The first row's filters see an all-zero row above it.
    std::memset(above, 0, rowBytes);
    // An RGB picture has no transparent row, so its last row is its lowest visible one; with alpha
    // none is known yet.
    int lastCovered = alpha ? -1 : static_cast<int>(height) - 1;
    for (std::size_t y = 0; y < height; ++y, in += rowBytes + 1) {
        // unfilter writes only into row, so the filtered bytes at the tail stay intact until their
        // own row is read.
        const bool ok = alpha ? unfilter<4>(in[0], in + 1, above, row, rowBytes)
                              : unfilter<3>(in[0], in + 1, above, row, rowBytes);
        if (!ok) return false;
        if (alpha) {
            if (rowCovered(row, width)) {
                if (lazy)
                    std::memset(pixels.data() + (lastCovered + 1) * outRow, 0, (y - (lastCovered + 1)) * outRow);
                lastCovered = static_cast<int>(y);
            }
        } else {
            for (std::size_t x = 0; x < width; ++x) {
                // Each RGB pixel gets an opaque alpha of 255, so convertPixels always sees RGBA8.
                std::memcpy(widened + x * 4, row + x * 3, 3);
                widened[x * 4 + 3] = 255;
            }
        }
        // When lazy, a transparent row waits for a later memset; otherwise every row is converted,
        // premultiplied only when the file has alpha.
        if (!lazy || lastCovered == static_cast<int>(y))
            convertPixels(alpha ? row : widened, width, layout, premultiply && alpha, pixels.data() + y * outRow);
        // The finished row becomes the next row's above, and the old above is overwritten next.
        std::swap(above, row);
    }
    const int stored = keptRows(keep, static_cast<int>(height), lastCovered);
    // Rows between the last visible one and the kept height were never written: for height 10,
    // lastCovered 4 and 8 kept rows, rows 5 to 7 are zeroed here.
    if (lazy && stored > lastCovered + 1)
        std::memset(pixels.data() + (lastCovered + 1) * outRow, 0, (stored - (lastCovered + 1)) * outRow);
    // stored never exceeds height, so this only drops the rows past the kept height.
    pixels.resize(stored * outRow);
    // Only now does the caller's buffer change.
    kept.swap(pixels);
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.storedRows = stored;
    out.hasAlpha = alpha;
    out.lastCoveredRow = lastCovered;
    return true;
}

}  // namespace fastpng

// libpng's simplified reader: begin_read parses the header, then the format is set to RGBA so
// finish_read converts whatever colour type and depth the file has into RGBA8 rows of width * 4
// bytes.
const char* decodePng(const unsigned char* bytes, std::size_t length, Decoded& out) {
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes, length)) return "damaged PNG";
    if (!imageSizeAllowed(image.width, image.height)) {
        png_image_free(&image);
        return "PNG too large";
    }
    // Read before the format is overwritten, so hasAlpha keeps what the file itself reported.
    out.hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = PNG_FORMAT_RGBA;
    if (!allocate(out.pixels, image.width, image.height)) {
        png_image_free(&image);
        return "out of memory";
    }
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), static_cast<png_int_32>(image.width * 4),
                               nullptr))
        return "damaged PNG";
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    return nullptr;
}

// libjpeg's error manager comes first, so the err pointer libjpeg holds can be cast back to the
// whole struct in jpegFail.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// Replaces libjpeg's error exit, which would end the process, with a jump back to the setjmp in
// readJpeg.
void jpegFail(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }

// Leaves libjpeg's messages unprinted; failures still reach jpegFail.
void jpegQuiet(j_common_ptr) {}

// Widens one decoded scanline to RGBA8 with alpha 255: RGB bytes are copied, and CMYK becomes RGB
// by scaling each of the first three bytes by the fourth, so c 255 with k 128 gives 128.
void expandRow(const unsigned char* row, J_COLOR_SPACE space, int width, unsigned char* out) {
    for (int x = 0; x < width; ++x, out += 4) {
        if (space == JCS_CMYK) {
            // Inverted CMYK, as JPEG encoders write it.
            const unsigned int k = row[x * 4 + 3];
            for (int c = 0; c < 3; ++c) out[c] = static_cast<unsigned char>(row[x * 4 + c] * k / 255);
        } else {
            std::memcpy(out, row + x * 3, 3);
        }
        out[3] = 255;
    }
}

// Everything libjpeg may jump out of; the buffers live in the caller's frame so the jump skips
// no destructor and leaves them valid.
const char* readJpeg(jpeg_decompress_struct& info, JpegError& error, const unsigned char* bytes,
                     std::size_t length, Decoded& out, Pixels& row) {
    // Every later libjpeg error jumps back here with a nonzero return and is reported as damage.
    if (setjmp(error.jump)) return "damaged JPEG";
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, const_cast<unsigned char*>(bytes), static_cast<unsigned long>(length));
    jpeg_read_header(&info, TRUE);
    // libjpeg converts YCCK to CMYK, so both reach the CMYK branch of expandRow; every other space
    // is asked for as RGB.
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    // Checked before start_decompress, so an oversized picture is refused before any pixel memory
    // is allocated.
    if (!imageSizeAllowed(info.image_width, info.image_height)) return "JPEG too large";
    jpeg_start_decompress(&info);
    const int width = static_cast<int>(info.output_width);
    if (!allocate(out.pixels, info.output_width, info.output_height)) return "out of memory";
    row.resize(static_cast<std::size_t>(width) * info.output_components);
    while (info.output_scanline < info.output_height) {
        // output_scanline is the row the next read fills, taken before the read advances it.
        const std::size_t y = info.output_scanline;
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
        expandRow(row.data(), info.out_color_space, width, out.pixels.data() + y * width * 4);
    }
    jpeg_finish_decompress(&info);
    out.width = width;
    out.height = static_cast<int>(info.output_height);
    out.hasAlpha = false;
    return nullptr;
}

// Installs the non-exiting error manager, runs readJpeg, and destroys the decompressor on every
// outcome, including a bad_alloc from the row buffer.
const char* decodeJpeg(const unsigned char* bytes, std::size_t length, Decoded& out) {
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegFail;
    error.manager.output_message = jpegQuiet;
    Pixels row;
    const char* problem = nullptr;
    try {
        problem = readJpeg(info, error, bytes, length, out, row);
    } catch (const std::bad_alloc&) {
        problem = "out of memory";
    }
    jpeg_destroy_decompress(&info);
    return problem;
}

}  // namespace

// Capping each side at 65535 keeps width * height below 2^32, so the product is compared with
// kMaxImagePixels without overflowing even a 32-bit unsigned long.
bool imageSizeAllowed(unsigned long width, unsigned long height) {
    return width > 0 && height > 0 && width <= 0xFFFF && height <= 0xFFFF && width * height <= kMaxImagePixels;
}

namespace {

// Straight RGBA8 from libpng or libjpeg; false with one log line.
bool decodeRgba(const unsigned char* bytes, std::size_t length, Decoded& decoded) {
    // Null bytes, or bytes with neither signature, keep this message; every failure is logged with
    // the input length.
    const char* problem = "unknown image format";
    if (bytes && isPng(bytes, length)) problem = decodePng(bytes, length, decoded);
    else if (bytes && isJpeg(bytes, length)) problem = decodeJpeg(bytes, length, decoded);
    if (problem) {
        logLine("platform: cannot decode an image of " + std::to_string(length) + " bytes: " + problem);
        return false;
    }
    return true;
}

}  // namespace

bool decodeImage(const void* data, std::size_t length, Image& out, bool* hasAlpha) {
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    ConvertedImage fast;
    std::vector<std::uint8_t> pixels;
    // Only a PNG signature tries the fast path, whose refusal is silent; the same bytes then go to
    // libpng, which decides and logs. premultiply is false here, so the pixels stay straight
    // RGBA8.
    if (bytes && isPng(bytes, length) &&
        fastpng::decode(bytes, length, PixelLayout::RGBA8888, false, nullptr, nullptr, pixels, fast)) {
        out.width = fast.width;
        out.height = fast.height;
        out.pixels.swap(pixels);
        if (hasAlpha) *hasAlpha = fast.hasAlpha;
        return true;
    }
    Decoded decoded;
    if (!decodeRgba(bytes, length, decoded)) return false;
    out.width = decoded.width;
    out.height = decoded.height;
    out.pixels.swap(decoded.pixels);
    if (hasAlpha) *hasAlpha = decoded.hasAlpha;
    return true;
}

bool decodeImageConverted(const void* data, std::size_t length, PixelLayout layout, ConvertedImage& out,
                          RowsToKeep keep, PixelBuffer* scratch) {
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    if (bytes && isPng(bytes, length) && fastpng::decode(bytes, length, layout, true, keep, scratch, out.pixels, out))
        return true;
    Decoded decoded;
    if (!decodeRgba(bytes, length, decoded)) return false;
    const std::size_t rowBytes = static_cast<std::size_t>(decoded.width) * 4;
    // Without alpha every row counts as visible; with alpha the scan climbs from the bottom to the
    // lowest row with a nonzero alpha, reaching -1 for a wholly transparent picture.
    int last = decoded.height - 1;
    while (decoded.hasAlpha && last >= 0 &&
           !fastpng::rowCovered(decoded.pixels.data() + static_cast<std::size_t>(last) * rowBytes, decoded.width))
        --last;
    const int kept = fastpng::keptRows(keep, decoded.height, last);
    // Only the kept rows from the top are converted, width * kept pixels in one call,
    // premultiplied only when the file carried alpha.
    const std::size_t count = static_cast<std::size_t>(decoded.width) * kept;
    PixelBuffer pixels;
    try {
        pixels.resize(count * bytesPerPixel(layout));
    } catch (const std::bad_alloc&) {
        logLine("platform: cannot decode an image of " + std::to_string(length) + " bytes: out of memory");
        return false;
    }
    convertPixels(decoded.pixels.data(), count, layout, decoded.hasAlpha, pixels.data());
    out.pixels.swap(pixels);
    out.width = decoded.width;
    out.height = decoded.height;
    out.storedRows = kept;
    out.hasAlpha = decoded.hasAlpha;
    out.lastCoveredRow = last;
    return true;
}

bool decodeImageFile(const std::string& path, Image& out, bool* hasAlpha) {
    std::string bytes;
    if (!readFile(path, bytes, kMaxImageFileBytes)) {
        // Other failures were logged by the read itself.
        if (errno == ENOENT) logLine("platform: cannot read image " + path);
        return false;
    }
    return decodeImage(bytes.data(), bytes.size(), out, hasAlpha);
}

void premultiplyAlpha(std::uint8_t* rgba, std::size_t pixelCount) {
    // Source and destination are the same buffer, so RGBA8888 is premultiplied in place.
    convertPixels(rgba, pixelCount, PixelLayout::RGBA8888, true, rgba);
}

}  // namespace platform
