/*
 * Keeps pixels as premultiplied float RGBA, four floats per pixel in row order, so blending and
 * compositing are plain weighted sums. Straight colours enter through blend, and premultiplied
 * ones through setPixel, paste and composite. toRGBA8 divides the alpha back out, encodePng hands
 * those bytes to libpng, and writePng saves the result to disk. readPng goes the other way and
 * premultiplies each decoded pixel.
 */
#include "tools/bundlegen/Image.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace bundlegen {

namespace {

// Returns the value of one hex digit in either case, or -1 so the caller can reject the colour.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

}  // namespace

// On bad text parseColor leaves c untouched, so the result is the default Color, opaque black.
Color rgb(const char* hex) {
    Color c;
    parseColor(hex, c);
    return c;
}

// Only "#" followed by six or eight hex digits passes, and alpha stays 1 when the last pair is
// absent. "#ff8000" gives r 1, g 128/255 ≈ 0.502, b 0, a 1. On failure `out` is left as it was.
bool parseColor(const std::string& text, Color& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    float channels[4] = {0, 0, 0, 1};
    for (size_t i = 1, k = 0; i < text.size(); i += 2, ++k) {
        int hi = hexDigit(text[i]), lo = hexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) return false;
        channels[k] = float(hi * 16 + lo) / 255.0f;
    }
    out = Color{channels[0], channels[1], channels[2], channels[3]};
    return true;
}

// Linear interpolation of every channel, alpha included; t is not clamped.
Color mix(const Color& a, const Color& b, float t) {
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Above 1, the excess moves each channel toward white: 1.25 brings it a quarter of the way, and 2
// or more gives white. Below 1, the channels scale down, so 0.5 halves them. Alpha is kept either
// way.
Color shade(const Color& c, float factor) {
    if (factor >= 1) {
        float t = clamp01(factor - 1);
        return Color{c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
    }
    return Color{c.r * factor, c.g * factor, c.b * factor, c.a};
}

// Negative sizes become 0, and every pixel starts as transparent black with all four floats zero.
Image::Image(int width, int height)
    : width_(std::max(0, width)), height_(std::max(0, height)), data_(size_t(width_) * height_ * 4, 0.0f) {}

// Pixels outside the image are ignored. The colour is premultiplied here by its alpha times the
// coverage: white at coverage 0.5 over a transparent pixel stores (0.5, 0.5, 0.5, 0.5).
void Image::blend(int x, int y, const Color& c, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    float a = clamp01(c.a * coverage);
    if (a <= 0) return;
    float* p = &data_[(size_t(y) * width_ + x) * 4];
    float keep = 1 - a;
    p[0] = c.r * a + p[0] * keep;
    p[1] = c.g * a + p[1] * keep;
    p[2] = c.b * a + p[2] * keep;
    p[3] = a + p[3] * keep;
}

Color Image::pixel(int x, int y) const {
    const float* p = &data_[(size_t(y) * width_ + x) * 4];
    return Color{p[0], p[1], p[2], p[3]};
}

void Image::setPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    float* p = &data_[(size_t(y) * width_ + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

// Each pixel goes through setPixel, so parts of src that fall outside this image are dropped.
void Image::paste(const Image& src, int x, int y) {
    for (int j = 0; j < src.height_; ++j)
        for (int i = 0; i < src.width_; ++i) setPixel(x + i, y + j, src.pixel(i, j));
}

// Source-over for a premultiplied source, which is why the source colour is added without being
// multiplied by its alpha. Fully transparent source pixels are skipped.
void Image::composite(const Image& src, int x, int y) {
    for (int j = 0; j < src.height_; ++j) {
        for (int i = 0; i < src.width_; ++i) {
            int tx = x + i, ty = y + j;
            if (tx < 0 || ty < 0 || tx >= width_ || ty >= height_) continue;
            Color s = src.pixel(i, j);
            if (s.a <= 0) continue;
            float* p = &data_[(size_t(ty) * width_ + tx) * 4];
            float keep = 1 - s.a;
            p[0] = s.r + p[0] * keep;
            p[1] = s.g + p[1] * keep;
            p[2] = s.b + p[2] * keep;
            p[3] = s.a + p[3] * keep;
        }
    }
}

// Pixels with zero alpha become four zero bytes, which avoids dividing by zero. Otherwise colour
// is divided by alpha to give straight values, so the stored (0.5, 0.5, 0.5, 0.5) becomes 255,
// 255, 255, 128.
std::vector<uint8_t> Image::toRGBA8() const {
    std::vector<uint8_t> out(size_t(width_) * height_ * 4);
    for (size_t i = 0; i < size_t(width_) * height_; ++i) {
        const float* p = &data_[i * 4];
        float a = clamp01(p[3]);
        uint8_t* o = &out[i * 4];
        if (a <= 0.0f) {
            o[0] = o[1] = o[2] = o[3] = 0;
            continue;
        }
        for (int c = 0; c < 3; ++c) o[c] = uint8_t(std::lround(clamp01(p[c] / a) * 255.0f));
        o[3] = uint8_t(std::lround(a * 255.0f));
    }
    return out;
}

namespace {

struct PngWriteTarget {
    std::vector<uint8_t>* bytes;
};

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* target = static_cast<PngWriteTarget*>(png_get_io_ptr(png));
    target->bytes->insert(target->bytes->end(), data, data + length);
}

void flushNothing(png_structp) {}

}  // namespace

bool Image::encodePng(std::vector<uint8_t>& out) const {
    // An image with no pixels fails before any libpng state is created.
    if (empty()) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    std::vector<uint8_t> rgba = toRGBA8();
    std::vector<png_bytep> rows(height_);
    for (int y = 0; y < height_; ++y) rows[y] = &rgba[size_t(y) * width_ * 4];
    out.clear();
    PngWriteTarget target{&out};
    // libpng reports errors by jumping back here, so the row pointers and the write target are set
    // up beforehand and both structs are freed on this path.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    // Bytes are appended to `out` in memory, so there is nothing to flush.
    png_set_write_fn(png, &target, appendBytes, flushNothing);
    png_set_IHDR(png, info, width_, height_, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Flat art compresses best unfiltered, and unfiltered rows cost the game's decoder nothing to
    // undo (the adaptive choice put half the rows through Paeth); level 6 keeps generation quick.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool Image::writePng(const std::string& path) const {
    std::vector<uint8_t> bytes;
    if (!encodePng(bytes)) return false;
    // The deleter closes the file on every return path.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file) return false;
    return std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
}

bool Image::readPng(const std::string& path, Image& out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    // The decoded bytes are straight alpha, so each pixel is premultiplied to match what setPixel
    // stores.
    out = Image(int(image.width), int(image.height));
    for (int y = 0; y < out.height_; ++y) {
        for (int x = 0; x < out.width_; ++x) {
            const uint8_t* p = &rgba[(size_t(y) * out.width_ + x) * 4];
            float a = p[3] / 255.0f;
            out.setPixel(x, y, Color{p[0] / 255.0f * a, p[1] / 255.0f * a, p[2] / 255.0f * a, a});
        }
    }
    return true;
}

}  // namespace bundlegen
