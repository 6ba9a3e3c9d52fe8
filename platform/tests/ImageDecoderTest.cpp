/*
 * Checks the image decoder against libpng and libjpeg themselves. decodeImage must give straight
 * RGBA and say whether the file had alpha. Bad or oversized input must fail with one log line and
 * leave the Image as it was. decodeImageConverted must match, byte for byte, libpng's simplified
 * reader followed by premultiplying and converting, for every filter kind and PixelLayout; a
 * second run keeps only the rows through the last covered one. Test files are made here: PNGs
 * through Image::encodePng or a raw libpng writer, and JPEGs through libjpeg. Damaged PNGs get
 * their CRCs rewritten so only the intended fault shows.
 */
#include "platform/ImageDecoder.h"
#include "platform/LogCapture.h"

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Without alpha the file is RGB, as an opaque picture's file is.
Bytes encodePng(int width, int height, bool alpha, const Bytes& rgba) {
    // The Image takes the RGBA bytes as given. encodePng's flag decides whether its alpha reaches
    // the file.
    platform::Image image{width, height, std::vector<std::uint8_t>(rgba.begin(), rgba.end())};
    std::string png;
    EXPECT_TRUE(image.encodePng(png, alpha));
    return Bytes(png.begin(), png.end());
}

Bytes encodeJpeg(int width, int height, unsigned char r, unsigned char g, unsigned char b) {
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // jpeg_mem_dest allocates and grows the output buffer itself and sets its size at finish. That
    // is why the bytes are copied out and the buffer freed at the end.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    Bytes row;
    // The picture is one flat colour, so a single row serves every scanline.
    for (int x = 0; x < width; ++x) row.insert(row.end(), {r, g, b});
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

TEST(ImageDecoder, DecodesStraightRgbaAndTellsWhetherTheFileHadAlpha) {
    const Bytes rgba = encodePng(2, 1, true, {200, 100, 50, 128, 10, 20, 30, 255});
    // The 0 alpha bytes given here are dropped when the file is written as RGB, so the decode must
    // report alpha 255.
    const Bytes rgb = encodePng(1, 2, false, {1, 2, 3, 0, 250, 251, 252, 0});
    // JPEG is lossy even at quality 95, so its case allows a difference of 4 per byte.
    const Bytes jpeg = encodeJpeg(8, 8, 200, 40, 90);
    struct Case {
        const char* label;
        const Bytes* bytes;
        int width, height;
        bool hasAlpha;
        unsigned char first[4];
        int tolerance;
    };
    const Case cases[] = {
        {"png with alpha", &rgba, 2, 1, true, {200, 100, 50, 128}, 0},
        {"opaque png", &rgb, 1, 2, false, {1, 2, 3, 255}, 0},
        {"jpeg", &jpeg, 8, 8, false, {200, 40, 90, 255}, 4},
    };
    for (const Case& c : cases) {
        platform::Image image;
        // Starting hasAlpha at the opposite of the expected answer proves the decoder writes it.
        bool hasAlpha = !c.hasAlpha;
        ASSERT_TRUE(platform::decodeImage(c.bytes->data(), c.bytes->size(), image, &hasAlpha)) << c.label;
        EXPECT_EQ(image.width, c.width) << c.label;
        EXPECT_EQ(image.height, c.height) << c.label;
        EXPECT_EQ(hasAlpha, c.hasAlpha) << c.label;
        ASSERT_EQ(image.pixels.size(), static_cast<std::size_t>(c.width * c.height * 4)) << c.label;
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(image.pixels[k], c.first[k], c.tolerance) << c.label << " byte " << k;
    }
}

TEST(ImageDecoder, BadBytesFailWithOneLogLineAndLeaveThePictureAsItWas) {
    const Bytes png = encodePng(4, 4, true, Bytes(64, 9));
    const Bytes jpeg = encodeJpeg(16, 16, 1, 2, 3);
    // Offset 16 is the top byte of the big-endian IHDR width. It comes after the 8-byte signature
    // and the chunk's 4-byte length and 4-byte type.
    Bytes hugePng = encodePng(1, 1, true, {0, 0, 0, 0});
    hugePng[16] = 0x7F;  // the IHDR width becomes about two billion
    Bytes tallJpeg = encodeJpeg(8, 8, 1, 2, 3);
    for (std::size_t i = 0; i + 8 < tallJpeg.size(); ++i) {
        // The start-of-frame size becomes 8192 x 8192, four times the limit.
        if (tallJpeg[i] == 0xFF && tallJpeg[i + 1] == 0xC0) {
            // After the FF C0 marker come two length bytes and one precision byte, then the
            // big-endian height at +5 and the width at +7. 0x2000 is 8192.
            tallJpeg[i + 5] = tallJpeg[i + 7] = 0x20;
            tallJpeg[i + 6] = tallJpeg[i + 8] = 0x00;
            break;
        }
    }
    const std::vector<std::pair<const char*, Bytes>> inputs = {
        {"not a picture", {'n', 'o', 'p', 'e'}},
        {"half a png", Bytes(png.begin(), png.begin() + png.size() / 2)},
        {"a jpeg cut short", Bytes(jpeg.begin(), jpeg.begin() + 20)},
        {"a png too wide", hugePng},
        {"a jpeg too large", tallJpeg},
        {"a png signature alone", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}},
        {"nothing", {}},
    };
    for (const auto& input : inputs) {
        platform::Image image;
        // The picture is 1x1 with a marked alpha byte, so any write by a failing decode would
        // show.
        image.resize(1, 1);
        image.pixels[3] = 4;
        platform::LogCapture log;
        EXPECT_FALSE(platform::decodeImage(input.second.data(), input.second.size(), image)) << input.first;
        EXPECT_EQ(log.lines.size(), 1u) << input.first;
        EXPECT_EQ(image.width, 1) << input.first;
        EXPECT_EQ(image.pixels[3], 4) << input.first;
    }
}

TEST(ImageDecoder, SizeLimitIsSixteenMegapixelsAndSixteenBitSides) {
    struct Case {
        unsigned long width, height;
        bool allowed;
    };
    // 4096x4096 is exactly 16 megapixels and allowed. 65535x256 is 16,776,960 pixels, under the
    // limit, with each side within 16 bits. 65536 is too wide for 16 bits, and a zero side is
    // refused.
    for (const Case& c : {Case{1, 1, true}, {0, 5, false}, {4096, 4096, true}, {4097, 4096, false},
                          {65535, 256, true}, {65536, 1, false}})
        EXPECT_EQ(platform::imageSizeAllowed(c.width, c.height), c.allowed) << c.width << "x" << c.height;
}

TEST(ImageDecoder, PremultiplyRoundsEachColourByItsAlpha) {
    std::vector<std::uint8_t> pixels = {200, 100, 50, 128, 10, 20, 30, 255, 90, 90, 90, 0};
    platform::premultiplyAlpha(pixels.data(), 3);
    // Each colour becomes colour * alpha / 255, rounded: 200 * 128 / 255 is about 100.4, giving
    // 100. Alpha 255 leaves the colours alone, and alpha 0 clears them.
    EXPECT_EQ(pixels, (std::vector<std::uint8_t>{100, 50, 25, 128, 10, 20, 30, 255, 0, 0, 0, 0}));
}

// How a PNG is written: the filter every row gets, and what else the file carries.
struct PngRecipe {
    const char* label;
    int colourType;  // PNG_COLOR_TYPE_RGB, _RGBA, _PALETTE or _GRAY
    int filters;     // PNG_FILTER_NONE ... or PNG_ALL_FILTERS
    bool interlaced;
    bool gamma;      // a gAMA chunk far from sRGB's, which changes the colours libpng gives
    bool text;       // a tEXt chunk, which changes nothing
};

// libpng's write callback: the io pointer is the output vector, and each block is appended to it.
void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void flushNothing(png_structp) {}

// rgba is width * height * 4 bytes; for files without alpha its alpha bytes are dropped.
Bytes writePng(const PngRecipe& recipe, int width, int height, const Bytes& rgba) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here. The structs are freed, and the test fails with
    // an empty file.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << recipe.label << ": libpng could not write it";
        return {};
    }
    png_set_write_fn(png, &out, appendBytes, flushNothing);
    const int type = recipe.colourType;
    png_set_IHDR(png, info, width, height, 8, type, recipe.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // A single filter flag forces that filter on every row. PNG_ALL_FILTERS lets libpng choose per
    // row, so mixed filters appear in one file.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, recipe.filters);
    png_color palette[256];
    if (type == PNG_COLOR_TYPE_PALETTE) {
        // With 256 entries, any byte of the art is a valid palette index.
        for (int i = 0; i < 256; ++i) palette[i] = png_color{png_byte(i), png_byte(255 - i), png_byte(i / 2)};
        png_set_PLTE(png, info, palette, 256);
    }
    if (recipe.gamma) png_set_gAMA(png, info, 1.0);
    png_text note{};
    if (recipe.text) {
        note.compression = PNG_TEXT_COMPRESSION_NONE;
        note.key = const_cast<char*>("Comment");
        note.text = const_cast<char*>("rows of test art");
        png_set_text(png, info, &note, 1);
    }
    png_write_info(png, info);
    // For interlaced output, this makes png_write_image write all seven passes from the whole
    // rows.
    if (recipe.interlaced) png_set_interlace_handling(png);
    // Palette and grey files take one channel per pixel, which is the first byte of each RGBA
    // pixel of the art.
    const int channels = type == PNG_COLOR_TYPE_RGBA ? 4 : type == PNG_COLOR_TYPE_RGB ? 3 : 1;
    std::vector<Bytes> rows(height, Bytes(static_cast<std::size_t>(width) * channels));
    std::vector<png_bytep> pointers;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c) rows[y][x * channels + c] = rgba[(y * width + x) * 4 + c];
        pointers.push_back(rows[y].data());
    }
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// What libpng alone makes of the bytes, multiplied by alpha and converted: the answer every
// decode must give. False when libpng refuses the file.
bool libpngReference(const Bytes& bytes, platform::PixelLayout layout, platform::ConvertedImage& out) {
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    // When the simplified reader refuses the header, the decoder under test must refuse the file
    // too.
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
    out.hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    // Asking for RGBA makes libpng expand palette, grey and RGB into 4 bytes per pixel and apply
    // the file's gamma. PNG_IMAGE_SIZE then gives width * height * 4.
    image.format = PNG_FORMAT_RGBA;
    Bytes rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) return false;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    // An opaque picture covers every row. With alpha, the last covered row is the lowest row with
    // any nonzero alpha, or -1 when all are clear. For 3x7 art, rows 0 to 2 are drawn, so it is 2.
    out.lastCoveredRow = out.hasAlpha ? -1 : out.height - 1;
    for (int y = 0; out.hasAlpha && y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            if (rgba[(static_cast<std::size_t>(y) * out.width + x) * 4 + 3]) out.lastCoveredRow = y;
    const std::size_t count = static_cast<std::size_t>(out.width) * out.height;
    out.pixels.resize(count * platform::bytesPerPixel(layout));
    platform::convertPixels(rgba.data(), count, layout, out.hasAlpha, out.pixels.data());
    return true;
}

// Art with every kind of row: flat, noisy, gradients, half-transparent, and empty rows at the
// bottom and in the middle, so each filter has work to undo.
Bytes testArt(int width, int height) {
    // Starting from zeros, every row the loops skip is fully transparent.
    Bytes rgba(static_cast<std::size_t>(width) * height * 4, 0);
    unsigned int noise = 12345;
    // The last three rows and the middle row stay empty. That gives the cut decode rows to drop,
    // and a clear row inside the art. A 1x1 art has no drawn rows at all.
    for (int y = 0; y < height - 3; ++y) {
        if (y == height / 2) continue;
        for (int x = 0; x < width; ++x) {
            // A fixed linear congruential sequence, so the noise and the test files are the same
            // on every run.
            noise = noise * 1103515245u + 12345u;
            unsigned char* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            p[0] = static_cast<unsigned char>(x * 7 + y);
            p[1] = static_cast<unsigned char>(y % 3 ? noise >> 16 : 90);
            p[2] = static_cast<unsigned char>(x * y);
            // Columns with x % 5 == 0 are clear and those with x % 5 == 1 are opaque; the rest get
            // noise. Premultiplying thus meets 0, 255 and values between.
            p[3] = static_cast<unsigned char>(x % 5 == 0 ? 0 : x % 5 == 1 ? 255 : noise >> 24);
        }
    }
    return rgba;
}

const platform::PixelLayout kLayouts[] = {platform::PixelLayout::RGBA8888, platform::PixelLayout::RGB888,
                                          platform::PixelLayout::RGB565,   platform::PixelLayout::RGBA4444,
                                          platform::PixelLayout::RGB5A1,   platform::PixelLayout::A8};

void expectSameAsLibpng(const Bytes& bytes, const std::string& label) {
    for (platform::PixelLayout layout : kLayouts) {
        platform::ConvertedImage expected, got;
        const bool accepted = libpngReference(bytes, layout, expected);
        platform::LogCapture log;
        ASSERT_EQ(platform::decodeImageConverted(bytes.data(), bytes.size(), layout, got), accepted) << label;
        if (!accepted) {
            // When libpng refuses, the decoder must refuse as well and log exactly one line.
            EXPECT_EQ(log.lines.size(), 1u) << label;
            continue;
        }
        EXPECT_EQ(got.width, expected.width) << label;
        EXPECT_EQ(got.height, expected.height) << label;
        EXPECT_EQ(got.hasAlpha, expected.hasAlpha) << label;
        EXPECT_EQ(got.lastCoveredRow, expected.lastCoveredRow) << label;
        // With no row limit given, every row is stored.
        EXPECT_EQ(got.storedRows, expected.height) << label;
        EXPECT_TRUE(got.pixels == expected.pixels) << label << ", layout " << static_cast<int>(layout);
        // Kept to the art and one row below it, through one scratch buffer that grows or is reused.
        platform::ConvertedImage cut;
        // Being static, it is reused, and grown when needed, across every call in the test. It
        // starts with 16 bytes of 0xAB, so stale content would show in the output.
        static platform::PixelBuffer scratch(16, 0xAB);
        // Given the height and the last covered row, this returns how many rows to keep. For 3x7
        // with last row 2 that is 4. A fully clear picture keeps 1, and an opaque one keeps its
        // height.
        const auto artAndOneRow = [](int height, int last) { return std::min(height, last + 2); };
        ASSERT_TRUE(platform::decodeImageConverted(bytes.data(), bytes.size(), layout, cut, artAndOneRow, &scratch))
            << label;
        const int kept = std::min(expected.height, expected.lastCoveredRow + 2);
        EXPECT_EQ(cut.storedRows, kept) << label;
        // The cut pixels must be exactly the first kept rows of the full decode. Bytes per row are
        // the total divided by the height.
        EXPECT_TRUE(cut.pixels.size() == expected.pixels.size() / expected.height * kept &&
                    std::equal(cut.pixels.begin(), cut.pixels.end(), expected.pixels.begin()))
            << label << ", cut, layout " << static_cast<int>(layout);
        if (layout == platform::PixelLayout::RGBA8888) {
            // The straight decode gives the same pixels before they are multiplied by alpha.
            platform::Image image;
            bool hasAlpha = false;
            ASSERT_TRUE(platform::decodeImage(bytes.data(), bytes.size(), image, &hasAlpha)) << label;
            // Converting the straight RGBA in place as RGBA8888 must reproduce the reference. That
            // shows decodeImage's pixels match before they are multiplied by alpha.
            platform::convertPixels(image.pixels.data(), image.pixels.size() / 4, layout, hasAlpha,
                                    image.pixels.data());
            EXPECT_TRUE(std::equal(image.pixels.begin(), image.pixels.end(), expected.pixels.begin(),
                                   expected.pixels.end()))
                << label;
        }
    }
}

TEST(ImageDecoder, ConvertedPicturesMatchLibpngForEveryFilterKindAndLayout) {
    const PngRecipe recipes[] = {
        {"rgba, no filter", PNG_COLOR_TYPE_RGBA, PNG_FILTER_NONE, false, false, false},
        {"rgba, sub", PNG_COLOR_TYPE_RGBA, PNG_FILTER_SUB, false, false, false},
        {"rgba, up", PNG_COLOR_TYPE_RGBA, PNG_FILTER_UP, false, false, false},
        {"rgba, average", PNG_COLOR_TYPE_RGBA, PNG_FILTER_AVG, false, false, false},
        {"rgba, paeth", PNG_COLOR_TYPE_RGBA, PNG_FILTER_PAETH, false, false, true},
        {"rgba, mixed", PNG_COLOR_TYPE_RGBA, PNG_ALL_FILTERS, false, false, false},
        {"rgb, average", PNG_COLOR_TYPE_RGB, PNG_FILTER_AVG, false, false, false},
        {"rgb, paeth", PNG_COLOR_TYPE_RGB, PNG_FILTER_PAETH, false, false, false},
        {"rgb, mixed", PNG_COLOR_TYPE_RGB, PNG_ALL_FILTERS, false, false, true},
        {"rgba, interlaced", PNG_COLOR_TYPE_RGBA, PNG_ALL_FILTERS, true, false, false},
        {"rgb, with gamma", PNG_COLOR_TYPE_RGB, PNG_ALL_FILTERS, false, true, false},
        {"palette", PNG_COLOR_TYPE_PALETTE, PNG_ALL_FILTERS, false, false, false},
        {"grey", PNG_COLOR_TYPE_GRAY, PNG_ALL_FILTERS, false, false, false},
    };
    // Each recipe is tried at 1x1, 3x7 and 37x21, so tiny and odd sizes meet every filter.
    for (const PngRecipe& recipe : recipes)
        for (const auto& size : {std::pair<int, int>{1, 1}, {3, 7}, {37, 21}})
            expectSameAsLibpng(writePng(recipe, size.first, size.second, testArt(size.first, size.second)),
                               std::string(recipe.label) + " " + std::to_string(size.first) + "x" +
                                   std::to_string(size.second));
}

std::size_t chunkSize(const Bytes& png, std::size_t chunk) {
    // Reads the big-endian length stored in the 4 bytes at the chunk's start.
    return (std::size_t(png[chunk]) << 24) | (png[chunk + 1] << 16) | (png[chunk + 2] << 8) | png[chunk + 3];
}

// Rewrites a chunk's CRC after its bytes were changed on purpose, so only the intended damage shows.
void fixCrc(Bytes& png, std::size_t chunk) {
    const std::size_t size = chunkSize(png, chunk);
    // The CRC covers the type and the data, size + 4 bytes from chunk + 4. It is stored right
    // after the data, at chunk + 8 + size.
    const uLong crc = crc32(0, png.data() + chunk + 4, static_cast<uInt>(size + 4));
    for (int i = 0; i < 4; ++i) png[chunk + 8 + size + i] = static_cast<unsigned char>(crc >> (24 - 8 * i));
}

std::size_t findChunk(const Bytes& png, const char* type) {
    // Walks the chunks from just after the signature; each chunk takes 12 bytes plus its data. The
    // result 0 means not found, which can never be a chunk's offset.
    for (std::size_t at = 8; at + 8 <= png.size(); at += 12 + chunkSize(png, at))
        if (std::memcmp(&png[at + 4], type, 4) == 0) return at;
    return 0;
}

TEST(ImageDecoder, DamagedPngsGiveWhatLibpngGives) {
    const PngRecipe recipe{"rgba", PNG_COLOR_TYPE_RGBA, PNG_FILTER_SUB, false, false, true};
    const Bytes good = writePng(recipe, 16, 16, testArt(16, 16));
    const std::size_t idat = findChunk(good, "IDAT");
    const std::size_t text = findChunk(good, "tEXt");
    const std::size_t end = findChunk(good, "IEND");
    ASSERT_TRUE(idat && text && end);
    const std::size_t idatSize = chunkSize(good, idat);

    Bytes idatCrc = good;
    // Flips one bit of the IDAT CRC, damaging the critical image data chunk.
    idatCrc[idat + 8 + idatSize] ^= 1;
    Bytes textCrc = good;
    // Offset 10 is inside the tEXt data, so its stored CRC no longer matches. Only an ancillary
    // chunk is damaged.
    textCrc[text + 10] ^= 1;
    Bytes adler = good;
    // This changes the last data byte, part of the zlib stream's closing Adler-32. Rewriting the
    // CRC leaves the checksum as the only fault.
    adler[idat + 8 + idatSize - 1] ^= 1;
    fixCrc(adler, idat);
    Bytes cutStream = good;
    // This drops the second half of the IDAT data and writes the new length into the low two
    // length bytes. The upper bytes are already 0 for this small file. The CRC is then made to
    // match.
    cutStream.erase(cutStream.begin() + idat + 8 + idatSize / 2, cutStream.begin() + idat + 8 + idatSize);
    cutStream[idat + 2] = static_cast<unsigned char>((idatSize - idatSize / 2) >> 8);
    cutStream[idat + 3] = static_cast<unsigned char>(idatSize - idatSize / 2);
    fixCrc(cutStream, idat);
    // Cutting at the IEND offset removes that chunk entirely.
    Bytes noEnd(good.begin(), good.begin() + end);
    // A filter byte of 5 on the first row: the stream is made again around it.
    Bytes badFilter = good;
    {
        // 16 rows, each a filter byte followed by 16 RGBA pixels.
        Bytes rows(16 * (16 * 4 + 1));
        uLongf length = rows.size();
        ASSERT_EQ(uncompress(rows.data(), &length, &good[idat + 8], idatSize), Z_OK);
        // PNG filter types run from 0 to 4, so 5 is invalid.
        rows[0] = 5;
        Bytes packed(compressBound(rows.size()));
        uLongf packedLength = packed.size();
        ASSERT_EQ(compress(packed.data(), &packedLength, rows.data(), rows.size()), Z_OK);
        packed.resize(packedLength);
        badFilter.erase(badFilter.begin() + idat + 8, badFilter.begin() + idat + 8 + idatSize);
        badFilter.insert(badFilter.begin() + idat + 8, packed.begin(), packed.end());
        for (int i = 0; i < 4; ++i)
            badFilter[idat + i] = static_cast<unsigned char>(packed.size() >> (24 - 8 * i));
        fixCrc(badFilter, idat);
    }
    const std::pair<const char*, const Bytes*> cases[] = {
        {"image data CRC", &idatCrc}, {"text CRC", &textCrc},    {"Adler-32", &adler},
        {"stream cut short", &cutStream}, {"no IEND", &noEnd}, {"filter byte 5", &badFilter},
    };
    // Whether libpng accepts or refuses each damaged file, the decoder must give the same answer
    // and, when it accepts, the same pixels.
    for (const auto& c : cases) expectSameAsLibpng(*c.second, c.first);
}

TEST(ImageDecoder, ReadsFilesAndLogsAMissingOne) {
    const Bytes png = encodePng(3, 2, false, Bytes(24, 7));
    const std::string path = testing::TempDir() + "decoder-test.png";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(file);
    std::fwrite(png.data(), 1, png.size(), file);
    std::fclose(file);
    platform::Image image;
    // A file written to disk decodes like the same bytes in memory.
    EXPECT_TRUE(platform::decodeImageFile(path, image));
    EXPECT_EQ(image.width, 3);
    std::remove(path.c_str());
    platform::LogCapture log;
    // After the file is removed, decoding fails and logs exactly one line.
    EXPECT_FALSE(platform::decodeImageFile(path, image));
    EXPECT_EQ(log.lines.size(), 1u);
}

}  // namespace
