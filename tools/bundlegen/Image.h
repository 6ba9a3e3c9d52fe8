#pragma once
// An RGBA canvas in premultiplied float colour, written out as straight-alpha 8-bit PNG.
#include <cstdint>
#include <string>
#include <vector>

namespace bundlegen {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
};

// "#rrggbb" or "#rrggbbaa"; false when the text is not such a colour.
bool parseColor(const std::string& text, Color& out);
// A colour written in the code as "#rrggbb"; black when the text is not a colour.
Color rgb(const char* hex);
Color mix(const Color& a, const Color& b, float t);
Color shade(const Color& c, float factor);  // factor > 1 lightens toward white, < 1 darkens

class Image {
public:
    Image() = default;
    Image(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }

    // Source-over blend of a straight colour with a coverage in [0, 1].
    void blend(int x, int y, const Color& c, float coverage);
    Color pixel(int x, int y) const;  // premultiplied
    void setPixel(int x, int y, const Color& premultiplied);
    float alpha(int x, int y) const { return data_[(size_t(y) * width_ + x) * 4 + 3]; }

    // Copies `src` with its top-left at (x, y), replacing what is there.
    void paste(const Image& src, int x, int y);
    // Draws `src` over this image with its top-left at (x, y).
    void composite(const Image& src, int x, int y);

    std::vector<uint8_t> toRGBA8() const;
    bool writePng(const std::string& path) const;
    bool encodePng(std::vector<uint8_t>& out) const;
    static bool readPng(const std::string& path, Image& out);

private:
    int width_ = 0, height_ = 0;
    std::vector<float> data_;
};

}  // namespace bundlegen
