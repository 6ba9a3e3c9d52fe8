/*
 * Converts between the Image's packed RGBA pixels and PNG or JPEG. describeForWriting checks for
 * width × height × 4 bytes and prepares libpng's simplified descriptor. encodePng encodes to
 * memory in two passes, and encodeJpeg goes through libjpeg into a malloc'd buffer, returning
 * errors by longjmp. loadPng decodes any PNG to RGBA, and savePng hands its encoded bytes to
 * writeFileAtomically.
 */
#include "Image.h"

#include "FileIO.h"
#include "Log.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <jpeglib.h>
#include <png.h>

namespace platform {
namespace {
struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f) std::fclose(f);
    }
};
// libpng's simplified writer set up for this picture; false when there is nothing to write.
bool describeForWriting(const Image& image, png_image& img) {
    // A 2×3 picture needs exactly 24 bytes; any other count, or a side of zero or less, leaves
    // nothing to write.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4)
        return false;
    std::memset(&img, 0, sizeof(img));
    img.version = PNG_IMAGE_VERSION;
    img.width = static_cast<png_uint_32>(image.width);
    img.height = static_cast<png_uint_32>(image.height);
    img.format = PNG_FORMAT_RGBA;
    return true;
}

// libjpeg reports errors by calling error_exit, which must not return: jump back to the caller.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void onJpegError(j_common_ptr info) {
    // The cast holds because manager is the first member of JpegError and info->err points at it.
    auto* error = reinterpret_cast<JpegError*>(info->err);
    (*info->err->format_message)(info, error->message);
    std::longjmp(error->jump, 1);
}
}  // namespace

bool Image::savePng(const std::string& path) const {
    // Written whole under a temporary name and renamed, so a reader never sees a half-written file.
    png_image img;
    if (!describeForWriting(*this, img)) {
        logLine("platform: no picture to write to " + path);
        return false;
    }
    std::string bytes;
    // The check above exists to log the path, since encodePng repeats it without logging.
    return encodePng(bytes, true) && writeFileAtomically(path, bytes, 0644);
}

bool Image::encodePng(std::string& out, bool withAlpha) const {
    out.clear();
    png_image img;
    if (!describeForWriting(*this, img)) return false;
    const std::uint8_t* source = pixels.data();
    std::vector<std::uint8_t> rgb;
    if (!withAlpha) {
        img.format = PNG_FORMAT_RGB;
        rgb.reserve(pixels.size() / 4 * 3);
        // Drops each pixel's fourth byte, its alpha: 8 RGBA bytes become 6 RGB bytes.
        for (std::size_t i = 0; i < pixels.size(); i += 4) rgb.insert(rgb.end(), &pixels[i], &pixels[i] + 3);
        source = rgb.data();
    }
    png_alloc_size_t size = 0;
    // The first call, with a null buffer, only measures the encoded size. The second writes into a
    // string of that size, and the final resize trims it to what was written.
    if (!png_image_write_to_memory(&img, nullptr, &size, 0, source, 0, nullptr) || size == 0) {
        logLine(std::string("platform: cannot encode PNG: ") + img.message);
        return false;
    }
    out.resize(size);
    if (!png_image_write_to_memory(&img, &out[0], &size, 0, source, 0, nullptr)) {
        logLine(std::string("platform: cannot encode PNG: ") + img.message);
        out.clear();
        return false;
    }
    out.resize(size);
    return true;
}

bool Image::encodeJpeg(std::string& out, int quality) const {
    out.clear();
    png_image unused;
    if (!describeForWriting(*this, unused)) return false;
    jpeg_compress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = onJpegError;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // setjmp returns non-zero when onJpegError jumps back; from there the compressor and any
    // partial output buffer are freed.
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        logLine(std::string("platform: cannot encode JPEG: ") + error.message);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 4;
    // libjpeg's extended RGBA colour space reads the stored pixels as they are, so no RGB copy is
    // made.
    info.in_color_space = JCS_EXT_RGBA;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    // The best qualities keep colour at full resolution: small pictures would bleed otherwise.
    if (quality >= 90) {
        // A sampling factor of 1 on every component turns off chroma subsampling.
        for (int c = 0; c < info.num_components; ++c)
            info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
    }
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(pixel(0, static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    out.assign(reinterpret_cast<const char*>(buffer), size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return true;
}

bool Image::loadPng(const std::string& path) {
    // The image is emptied first, so any failure leaves it 0×0 with no pixels.
    width = height = 0;
    pixels.clear();
    png_image img;
    std::memset(&img, 0, sizeof(img));
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) {
        logLine("platform: cannot read PNG " + path + ": " + img.message);
        return false;
    }
    img.format = PNG_FORMAT_RGBA;
    // Setting the format before finish_read makes libpng convert any PNG to 8-bit RGBA, and
    // PNG_IMAGE_SIZE sizes the buffer for that format.
    std::vector<std::uint8_t> data(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, data.data(), 0, nullptr)) {
        logLine("platform: cannot decode PNG " + path + ": " + img.message);
        png_image_free(&img);
        return false;
    }
    width = static_cast<int>(img.width);
    height = static_cast<int>(img.height);
    pixels = std::move(data);
    return true;
}

}  // namespace platform
