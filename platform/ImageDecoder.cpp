#include "ImageDecoder.h"

#include "Log.h"
#include "FileIO.h"
#include "PixelConversion.h"
#include "ProcessMemory.h"

#include <jpeglib.h>
#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstring>
#include <new>
#include <vector>

namespace platform {

namespace {

using Pixels = std::vector<std::uint8_t>;

struct Decoded {
    Pixels pixels;
    int width = 0;
    int height = 0;
    bool hasAlpha = false;
};

bool isPng(const unsigned char* bytes, std::size_t length) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return length >= 8 && std::memcmp(bytes, kSignature, 8) == 0;
}

bool isJpeg(const unsigned char* bytes, std::size_t length) {
    return length >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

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

const char* decodePng(const unsigned char* bytes, std::size_t length, Decoded& out) {
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes, length)) return "damaged PNG";
    if (!imageSizeAllowed(image.width, image.height)) {
        png_image_free(&image);
        return "PNG too large";
    }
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

struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void jpegFail(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }

void jpegQuiet(j_common_ptr) {}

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
    if (setjmp(error.jump)) return "damaged JPEG";
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, const_cast<unsigned char*>(bytes), static_cast<unsigned long>(length));
    jpeg_read_header(&info, TRUE);
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    if (!imageSizeAllowed(info.image_width, info.image_height)) return "JPEG too large";
    jpeg_start_decompress(&info);
    const int width = static_cast<int>(info.output_width);
    if (!allocate(out.pixels, info.output_width, info.output_height)) return "out of memory";
    row.resize(static_cast<std::size_t>(width) * info.output_components);
    while (info.output_scanline < info.output_height) {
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

bool imageSizeAllowed(unsigned long width, unsigned long height) {
    return width > 0 && height > 0 && width <= 0xFFFF && height <= 0xFFFF && width * height <= kMaxImagePixels;
}

bool decodeImage(const void* data, std::size_t length, Image& out, bool* hasAlpha) {
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    Decoded decoded;
    const char* problem = "unknown image format";
    if (bytes && isPng(bytes, length)) problem = decodePng(bytes, length, decoded);
    else if (bytes && isJpeg(bytes, length)) problem = decodeJpeg(bytes, length, decoded);
    if (problem) {
        logLine("platform: cannot decode an image of " + std::to_string(length) + " bytes: " + problem);
        return false;
    }
    out.width = decoded.width;
    out.height = decoded.height;
    out.pixels.swap(decoded.pixels);
    if (hasAlpha) *hasAlpha = decoded.hasAlpha;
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
    convertPixels(rgba, pixelCount, PixelLayout::RGBA8888, true, rgba);
}

}  // namespace platform
