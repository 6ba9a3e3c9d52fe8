/*
 * Decodes PNG and JPEG bytes, copies raw RGBA pixels, or renders text, and in each case hands an
 * owned RGBA buffer to adopt(). The format is chosen from the leading signature bytes, not from
 * the format argument, except that kFmtRawData goes straight to a copy. PNG output is
 * premultiplied here when the file carried alpha, and the image's premultiplied flag records that.
 * Every decoder returns a reason string on failure, which initWithImageData logs; the image keeps
 * its previous pixels whenever a load fails.
 */
#include "CCImage.h"

#include "CCFontRenderer.h"
#include "CCLog.h"

#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

namespace engine {

namespace {

// What a decoder hands back: a new[] RGBA buffer it has given up, its size, and whether the source
// had an alpha channel.
struct Decoded {
    unsigned char* data = nullptr;
    int width = 0;
    int height = 0;
    bool hadAlpha = false;
};

// Each side is capped at 0xFFFF because adopt() stores sizes as unsigned short; with both sides
// under that cap the product stays below 2^32, so it cannot overflow before the kMaxPixels test.
bool sizeAllowed(unsigned long width, unsigned long height) {
    return width > 0 && height > 0 && width <= 0xFFFF && height <= 0xFFFF &&
           width * height <= CCImage::kMaxPixels;
}

// Four bytes per pixel; nothrow new gives null instead of throwing, and every caller checks for
// it.
unsigned char* allocatePixels(unsigned long width, unsigned long height) {
    return new (std::nothrow) unsigned char[width * height * 4];
}

bool isPng(const unsigned char* bytes, int length) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return length >= 8 && std::memcmp(bytes, kSignature, 8) == 0;
}

bool isJpeg(const unsigned char* bytes, int length) {
    return length >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

// Uses libpng's simplified API: begin reads only the header, so size is checked before any pixel
// memory is allocated.
const char* decodePng(const unsigned char* bytes, int length, Decoded& out) {
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes, static_cast<png_size_t>(length))) {
        return "damaged PNG";
    }
    if (!sizeAllowed(image.width, image.height)) {
        png_image_free(&image);
        return "PNG too large";
    }
    // Alpha presence is taken from the file's own format before the output format is forced to
    // RGBA.
    out.hadAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = PNG_FORMAT_RGBA;
    out.data = allocatePixels(image.width, image.height);
    if (!out.data) {
        png_image_free(&image);
        return "out of memory";
    }
    // Row stride is width x 4 for tightly packed RGBA.
    if (!png_image_finish_read(&image, nullptr, out.data, static_cast<png_int_32>(image.width * 4), nullptr)) {
        delete[] out.data;
        out.data = nullptr;
        return "damaged PNG";
    }
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    if (out.hadAlpha) {
        const std::size_t pixels = static_cast<std::size_t>(out.width) * out.height;
        // Premultiplies with rounding, e.g. a channel of 200 at alpha 128 gives (25600 + 127) /
        // 255 = 100.
        for (unsigned char* p = out.data; p != out.data + pixels * 4; p += 4) {
            const unsigned int alpha = p[3];
            for (int c = 0; c < 3; ++c) {
                p[c] = static_cast<unsigned char>((p[c] * alpha + 127) / 255);
            }
        }
    }
    return nullptr;
}

struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg's error_exit must not return, so it jumps back to the setjmp in decodeJpeg.
void jpegFail(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

// Swallows libjpeg's messages; failures are reported through the returned string instead.
void jpegQuiet(j_common_ptr) {}

// Kept apart from the setjmp frame so no local of it is live across the jump.
void expandRow(const unsigned char* row, J_COLOR_SPACE space, int width, unsigned char* out) {
    for (int x = 0; x < width; ++x, out += 4) {
        if (space == JCS_CMYK) {
            // Inverted CMYK, as JPEG encoders write it.
            const unsigned int k = row[x * 4 + 3];
            for (int c = 0; c < 3; ++c) {
                // Each channel is scaled by K, e.g. a stored 255 with K 128 gives 128.
                out[c] = static_cast<unsigned char>(row[x * 4 + c] * k / 255);
            }
        } else {
            std::memcpy(out, row + x * 3, 3);
        }
        // JPEG has no alpha, so every pixel is opaque.
        out[3] = 255;
    }
}

const char* decodeJpeg(const unsigned char* bytes, int length, Decoded& out) {
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegFail;
    error.manager.output_message = jpegQuiet;
    // Volatile so their values are still defined in the setjmp branch after a longjmp from inside
    // libjpeg.
    unsigned char* volatile pixels = nullptr;
    unsigned char* volatile row = nullptr;
    if (setjmp(error.jump)) {
        delete[] pixels;
        delete[] row;
        jpeg_destroy_decompress(&info);
        return "damaged JPEG";
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, const_cast<unsigned char*>(bytes), static_cast<unsigned long>(length));
    jpeg_read_header(&info, TRUE);
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    // CMYK and YCCK are both decoded to CMYK and expanded by expandRow; everything else is asked
    // for as RGB.
    info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    if (!sizeAllowed(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        return "JPEG too large";
    }
    jpeg_start_decompress(&info);
    const int width = static_cast<int>(info.output_width);
    const int height = static_cast<int>(info.output_height);
    pixels = allocatePixels(info.output_width, info.output_height);
    // One scanline, sized from output_components (3 for RGB, 4 for CMYK).
    row = new (std::nothrow) unsigned char[static_cast<std::size_t>(width) * info.output_components];
    if (!pixels || !row) {
        delete[] pixels;
        delete[] row;
        jpeg_destroy_decompress(&info);
        return "out of memory";
    }
    while (info.output_scanline < info.output_height) {
        const int y = static_cast<int>(info.output_scanline);
        JSAMPROW rows[1] = {row};
        jpeg_read_scanlines(&info, rows, 1);
        // Each decoded scanline is expanded straight into its row of the RGBA buffer.
        expandRow(row, info.out_color_space, width, pixels + static_cast<std::size_t>(y) * width * 4);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    delete[] row;
    out.data = pixels;
    out.width = width;
    out.height = height;
    out.hadAlpha = false;
    return nullptr;
}

}  // namespace

// The image owns m_pData as a new[] buffer.
CCImage::~CCImage() {
    delete[] m_pData;
}

// Frees any old pixels and takes ownership of data; always 8 bits per component with alpha, since
// every path produces RGBA.
void CCImage::adopt(unsigned char* data, int width, int height, bool premultiplied) {
    delete[] m_pData;
    m_pData = data;
    m_nWidth = static_cast<unsigned short>(width);
    m_nHeight = static_cast<unsigned short>(height);
    m_nBitsPerComponent = 8;
    m_bHasAlpha = true;
    m_bPreMulti = premultiplied;
}

bool CCImage::initWithImageData(const void* data, int length, EImageFormat format, int width, int height,
                                int bitsPerComponent) {
    if (!data || length <= 0) {
        return false;
    }
    if (format == kFmtRawData) {
        return initWithRawData(data, length, width, height, bitsPerComponent);
    }
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    Decoded decoded;
    const char* problem = "unknown image format";
    if (isPng(bytes, length)) {
        problem = decodePng(bytes, length, decoded);
    } else if (isJpeg(bytes, length)) {
        problem = decodeJpeg(bytes, length, decoded);
    }
    if (problem) {
        CCLog("Cannot decode image of %d bytes: %s", length, problem);
        return false;
    }
    // PNG with alpha is premultiplied; PNG without alpha and JPEG are fully opaque, so they are
    // marked not premultiplied.
    adopt(decoded.data, decoded.width, decoded.height, decoded.hadAlpha);
    return true;
}

// Copies width x height x 4 bytes from data and stores them.
bool CCImage::initWithRawData(const void* data, int, int width, int height, int bitsPerComponent) {
    if (!data || width <= 0 || height <= 0 ||
        !sizeAllowed(static_cast<unsigned long>(width), static_cast<unsigned long>(height))) {
        return false;
    }
    const std::size_t bytes = static_cast<std::size_t>(width) * height * 4;
    unsigned char* copy = new (std::nothrow) unsigned char[bytes];
    if (!copy) {
        return false;
    }
    std::memcpy(copy, data, bytes);
    // Raw data keeps whatever premultiplied flag the image already had.
    const bool premultiplied = m_bPreMulti;
    adopt(copy, width, height, premultiplied);
    // Set after adopt(), which would otherwise reset it to 8.
    m_nBitsPerComponent = bitsPerComponent;
    return true;
}

bool CCImage::initWithString(const char* text, int width, int height, ETextAlign align, const char* fontName,
                             float fontSize) {
    if (!text) {
        return false;
    }
    CCFontRenderer::Bitmap bitmap;
    // A null font name is passed to the renderer as an empty name.
    if (!CCFontRenderer::shared().render(text, width, height, static_cast<int>(align), fontName ? fontName : "",
                                         fontSize, bitmap)) {
        return false;
    }
    // The renderer's bitmap is premultiplied and new[]-allocated, so the image can take it over
    // directly.
    adopt(bitmap.data, bitmap.width, bitmap.height, true);
    return true;
}

}  // namespace engine
