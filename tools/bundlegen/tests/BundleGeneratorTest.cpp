/*
 * Tests the bundle generator end to end. Most cases write a small manifest into a fresh folder
 * under the test build directory, run generateBundle, and read the outputs back through the plist
 * reader, the PNG reader, libsndfile and zlib. The checks cover sprite-sheet packing in each plist
 * format, bitmap font descriptors, synthesized sounds, manifest error messages, file permissions,
 * PVR-in-CCZ headers, padding and 16-bit dithering. The last test runs the game's full resource
 * manifest and checks the files and data the game looks up.
 */
#include <gtest/gtest.h>
#include <sndfile.h>
#include <zlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "platform/Plist.h"
#include "tools/bundlegen/BundleGenerator.h"
#include "tools/bundlegen/Image.h"
#include "tools/bundlegen/Manifest.h"

namespace fs = std::filesystem;
using namespace bundlegen;

namespace {

const std::string kVexmoraResources = std::string(TEST_SOURCE_DIR) + "/../../../vexmora/resources";

std::string freshDir(const std::string& name) {
    fs::path dir = fs::path(TEST_BINARY_DIR) / "out" / name;
    // Removing the folder first means files left by an earlier run cannot make a test pass.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

// Writes `manifest` into a fresh folder and generates its bundle there.
bool generate(const std::string& name, const std::string& manifest, std::string& dir, std::string& error) {
    // The manifest's folder doubles as the resource folder. dir is then pointed at the bundle
    // subfolder, so callers read outputs from there whether or not generation succeeded.
    dir = freshDir(name);
    std::ofstream(dir + "/test.manifest") << manifest;
    BundleOptions options;
    options.manifestPath = dir + "/test.manifest";
    options.resourceDir = dir;
    options.outputDir = dir + "/bundle";
    bool ok = generateBundle(options, error);
    dir = options.outputDir;
    return ok;
}

struct Rect {
    int x, y, w, h;
};

// Reads "{{x,y},{w,h}}".
Rect parseRect(const std::string& text) {
    // r starts zeroed, so fields sscanf cannot match stay 0. For example, "{{2,4},{10,6}}" gives
    // x=2, y=4, w=10, h=6.
    Rect r{};
    std::sscanf(text.c_str(), "{{%d,%d},{%d,%d}}", &r.x, &r.y, &r.w, &r.h);
    return r;
}

// Format 0 stores the rectangle as four integer keys, and formats 1 and 2 as one "frame" string.
// Higher formats split it into a textureRect origin and a spriteSize for the width and height.
Rect frameRect(int format, const platform::PlistValue& f) {
    switch (format) {
    case 0:
        return Rect{f.getInt("x"), f.getInt("y"), f.getInt("width"), f.getInt("height")};
    case 1:
    case 2:
        return parseRect(f.getString("frame"));
    default: {
        Rect r = parseRect(f.getString("textureRect"));
        int w = 0, h = 0;
        std::sscanf(f.getString("spriteSize").c_str(), "{%d,%d}", &w, &h);
        return Rect{r.x, r.y, w, h};
    }
    }
}

}  // namespace

TEST(SpriteSheet, EveryFrameLiesInsideTheTextureWithoutOverlapInEachFormat) {
    const std::string frames =
        "frame a.png 40x30 panel fill=#336699\n"
        "frame b.png 12x50 light color=#ff0000\n"
        "frame c.png 64x64 disc icon=star\n"
        "frame d.png 8x8 spot\n"
        "frame e.png 100x20 glow\n";
    // Each format gets its own folder, regenerated once per scale. Both the plain and the -hd
    // outputs come from that one run.
    for (int format = 0; format <= 3; ++format) {
        for (int scale : {1, 2}) {
            SCOPED_TRACE("format " + std::to_string(format) + " scale " + std::to_string(scale));
            std::string dir, error;
            ASSERT_TRUE(generate("sheet" + std::to_string(format),
                                 "sheet s format=" + std::to_string(format) + "\n" + frames, dir, error))
                << error;
            std::string base = dir + (scale == 2 ? "/s-hd" : "/s");
            Image texture;
            ASSERT_TRUE(Image::readPng(base + ".png", texture));
            platform::PlistValue plist;
            ASSERT_TRUE(platform::Plist::readFile(base + ".plist", plist));
            const platform::PlistValue& all = plist.get("frames");
            ASSERT_EQ(all.size(), 5u);
            std::vector<Rect> rects;
            for (const char* name : {"a.png", "b.png", "c.png", "d.png", "e.png"}) {
                ASSERT_TRUE(all.contains(name)) << name;
                Rect r = frameRect(format, all.get(name));
                EXPECT_GT(r.w, 0) << name;
                EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= texture.width() && r.y + r.h <= texture.height())
                    << name;
                // The standard overlap test for half-open rectangles: two frames clash only if
                // both their x and their y spans cross.
                for (const Rect& o : rects)
                    EXPECT_FALSE(r.x < o.x + o.w && o.x < r.x + r.w && r.y < o.y + o.h && o.y < r.y + r.h) << name;
                rects.push_back(r);
            }
            // c.png is 64 points wide, so its frame must be exactly 64 times the scale, with no
            // trimming.
            EXPECT_EQ(frameRect(format, all.get("c.png")).w, 64 * scale);
            // Only format 0 omits the metadata dictionary. The other formats must name their own
            // texture file.
            EXPECT_EQ(plist.contains("metadata"), format != 0);
            if (format != 0) {
                EXPECT_EQ(plist.get("metadata").getInt("format"), format);
                EXPECT_EQ(plist.get("metadata").getString("textureFileName"),
                          std::string(scale == 2 ? "s-hd.png" : "s.png"));
            }
        }
    }
}

TEST(BitmapFont, HasACharLineForEveryPrintableAsciiGlyphAndItsPage) {
    std::string dir, error;
    ASSERT_TRUE(generate("font", "font f.fnt face=DejaVuSans-Bold.ttf size=20 fill=#ffffff outline=#000000 ow=2\n",
                         dir, error))
        << error;
    // Both descriptors are checked: the plain one and the double-size -hd one.
    for (const char* name : {"f.fnt", "f-hd.fnt"}) {
        SCOPED_TRACE(name);
        std::ifstream in(dir + "/" + name);
        std::string line, page;
        std::set<int> ids;
        int lineHeight = 0;
        while (std::getline(in, line)) {
            std::smatch m;
            if (std::regex_search(line, m, std::regex("^char id=(\\d+) x=\\d+ y=\\d+ width=\\d+ height=\\d+ "
                                                      "xoffset=-?\\d+ yoffset=-?\\d+ xadvance=\\d+")))
                ids.insert(std::stoi(m[1]));
            if (std::regex_search(line, m, std::regex("^page id=0 file=\"([^\"]+)\""))) page = m[1];
            if (std::regex_search(line, m, std::regex("^common lineHeight=(\\d+)"))) lineHeight = std::stoi(m[1]);
            // The descriptor must report zero padding even though the glyphs carry an outline.
            if (line.rfind("info face", 0) == 0) EXPECT_NE(line.find("padding=0,0,0,0"), std::string::npos);
        }
        // Every printable ASCII code from space (32) to tilde (126) needs a char line.
        for (int c = 32; c <= 126; ++c) EXPECT_TRUE(ids.count(c)) << "missing char " << c;
        EXPECT_GT(lineHeight, 0);
        ASSERT_FALSE(page.empty());
        Image image;
        EXPECT_TRUE(Image::readPng(dir + "/" + page, image)) << page;
    }
}

TEST(SoundSynth, EffectsDecodeToNonSilentPcmAndMusicToVorbis) {
    std::string dir, error;
    ASSERT_TRUE(generate("sound",
                         "sound click.caf click\nsound chime.caf chime\nsound whoosh.caf whoosh\n"
                         "sound fanfare.caf fanfare\nmusic loop.ogg seconds=2\n",
                         dir, error))
        << error;
    for (const char* name : {"click.caf", "chime.caf", "whoosh.caf", "fanfare.caf", "loop.ogg"}) {
        SCOPED_TRACE(name);
        SF_INFO info{};
        SNDFILE* file = sf_open((dir + "/" + name).c_str(), SFM_READ, &info);
        ASSERT_NE(file, nullptr);
        // Effects must be 16-bit PCM CAF files, and music must be Ogg Vorbis.
        bool caf = std::string(name).find(".caf") != std::string::npos;
        EXPECT_EQ(info.format, caf ? (SF_FORMAT_CAF | SF_FORMAT_PCM_16) : (SF_FORMAT_OGG | SF_FORMAT_VORBIS));
        // The buffer holds frames times channels floats, since sf_readf_float reads whole
        // interleaved frames.
        std::vector<float> samples(size_t(info.frames) * info.channels);
        sf_readf_float(file, samples.data(), info.frames);
        sf_close(file);
        double energy = 0;
        for (float v : samples) energy += double(v) * v;
        EXPECT_GT(info.frames, 1000);
        // A root mean square above 0.01 over all samples rules out silent or near-silent output.
        EXPECT_GT(std::sqrt(energy / double(samples.size())), 0.01);
    }
}

TEST(Manifest, RejectsBadLinesNamingTheLine) {
    struct Case {
        const char* text;
        const char* expect;
    };
    // Each bad manifest must fail with a message containing the expected phrase. The second case
    // also checks that the line number is given.
    for (const Case& c : {Case{"frame a.png 10x10 panel\n", "frame before any sheet"},
                          {"sheet s\nframe a.png 10by10 panel\n", "line 2: bad size"},
                          {"sheet s\nframe a.png 10x10 panel fill\n", "expected key=value"},
                          {"sheet s format=7\n", "format must be 0 to 3"},
                          {"sheet s texture=jpg\n", "texture must be png or pvr.ccz"},
                          {"sheet s texture=pvr.ccz pixels=555\n", "pixels must be 8888, 4444, 5551 or 565"},
                          {"image a.pvr.ccz 4x4 spot pixels=16\n", "pixels must be 8888, 4444, 5551 or 565"},
                          {"image a.png 4x4 spot\nimage a.png 4x4 spot\n", "listed twice"},
                          {"image a.png 4x4 text text=\"open\n", "unclosed quote"},
                          {"paint a.png\n", "unknown directive"}}) {
        Manifest m;
        std::string error;
        EXPECT_FALSE(parseManifest(c.text, m, error)) << c.text;
        EXPECT_NE(error.find(c.expect), std::string::npos) << c.text << " -> " << error;
    }
}

TEST(Manifest, ReadsQuotedValuesAndComments) {
    Manifest m;
    std::string error;
    // The quoted value keeps its inner space. The trailing "# red" is a comment, so fill holds
    // only the colour.
    ASSERT_TRUE(parseManifest("# art\nsheet s\nframe b.png 20x10 button text=\"Play Now\" fill=#ff0000 # red\n", m,
                              error))
        << error;
    ASSERT_EQ(m.sheets.size(), 1u);
    const FrameSpec& f = m.sheets[0].frames.at(0);
    EXPECT_EQ(f.params.text("text"), "Play Now");
    EXPECT_EQ(f.params.text("fill"), "#ff0000");
    EXPECT_EQ(f.width, 20);
    // A sheet lists its plist before its texture, and the plain pair before the -hd pair.
    EXPECT_EQ(m.outputs(), (std::vector<std::string>{"s.plist", "s.png", "s-hd.plist", "s-hd.png"}));
}

TEST(Bundle, EveryFileIsReadableByOtherUsersEvenWhenABuildLeftItPrivate) {
    const std::string manifest =
        "sheet s format=3\nframe a.png 10x10 panel\nimage i.png 8x8 spot\n"
        "font f.fnt face=DejaVuSans-Bold.ttf size=12 fill=#ffffff\nsound c.caf click\n"
        "particle p.plist preset=burst texture=\"\" embed=spot\nsettings settings.plist saveKey=abc\n";
    std::string dir, error;
    ASSERT_TRUE(generate("modes", manifest, dir, error)) << error;
    // After a first generation, four plists are made readable and writable by their owner only.
    // The second run into the same folder must widen every file back to others-readable.
    for (const char* leftPrivate : {"s.plist", "s-hd.plist", "p.plist", "settings.plist"})
        fs::permissions(fs::path(dir) / leftPrivate, fs::perms::owner_read | fs::perms::owner_write);
    BundleOptions options;
    // The manifest and resource folder sit one level above the bundle, where generate put them.
    options.manifestPath = fs::path(dir).parent_path().string() + "/test.manifest";
    options.resourceDir = fs::path(dir).parent_path().string();
    options.outputDir = dir;
    ASSERT_TRUE(generateBundle(options, error)) << error;
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        EXPECT_NE(entry.status().permissions() & fs::perms::others_read, fs::perms::none) << entry.path();
        ++files;
    }
    // The manifest yields at least 10 files across sheets, image, font, sound, particle and
    // settings.
    EXPECT_GE(files, 10);
}

// Reads the PVR inside a CCZ file: its header words and its pixel bytes.
bool readPvrCcz(const std::string& path, std::vector<uint32_t>& header, std::vector<uint8_t>& pixels) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A CCZ file is rejected if it is under 16 bytes or does not start with "CCZ!".
    if (file.size() < 16 || std::string(file.begin(), file.begin() + 4) != "CCZ!") return false;
    // Bytes 12 to 15 hold the uncompressed length, most significant first: 00 00 10 34 gives 4148.
    // The zlib stream starts at byte 16.
    uLongf length = (uLongf(file[12]) << 24) | (file[13] << 16) | (file[14] << 8) | file[15];
    std::vector<uint8_t> pvr(length);
    // Fails if inflating fails or yields fewer than 52 bytes, the size of the header read below.
    if (uncompress(pvr.data(), &length, file.data() + 16, uLong(file.size() - 16)) != Z_OK || length < 52) return false;
    header.clear();
    for (size_t i = 0; i < 52; i += 4)
        header.push_back(pvr[i] | (pvr[i + 1] << 8) | (pvr[i + 2] << 16) | (uint32_t(pvr[i + 3]) << 24));
    pixels.assign(pvr.begin() + 52, pvr.end());
    return true;
}

TEST(PvrTextures, SheetsAndImagesBecomePremultipliedPvrInCczWithDoubleSizeTwins) {
    const std::string manifest =
        "sheet s texture=pvr.ccz pixels=4444\n"
        "frame a.png 40x30 panel fill=#336699\n"
        "image bg.pvr.ccz 32x16 spot color=#ff000080\n"
        "image odd.png 30x10 spot\n";
    std::string dir, error;
    ASSERT_TRUE(generate("pvr", manifest, dir, error)) << error;
    Manifest parsed;
    ASSERT_TRUE(parseManifest(manifest, parsed, error)) << error;
    // Only files named .pvr.ccz become PVR. odd.png stays a PNG, so its 30-pixel width is allowed.
    EXPECT_EQ(parsed.outputs(), (std::vector<std::string>{"s.plist", "s.pvr.ccz", "s-hd.plist", "s-hd.pvr.ccz",
                                                          "bg.pvr.ccz", "bg-hd.pvr.ccz", "odd.png", "odd-hd.png"}));
    struct Case {
        const char* file;
        uint32_t type, width, height;  // 0: whatever power of two the packer picks
    };
    uint32_t sheetWidth = 0;
    // Sheets are given width 0 because the packer picks their size. The image's sizes are fixed by
    // the manifest and doubled for -hd.
    for (const Case& c : {Case{"s.pvr.ccz", 0x10, 0, 0}, {"s-hd.pvr.ccz", 0x10, 0, 0}, {"bg.pvr.ccz", 0x12, 32, 16},
                          {"bg-hd.pvr.ccz", 0x12, 64, 32}}) {
        std::vector<uint32_t> header;
        std::vector<uint8_t> pixels;
        ASSERT_TRUE(readPvrCcz(dir + "/" + c.file, header, pixels)) << c.file;
        EXPECT_EQ(header[11], 0x21525650u) << c.file << ": tag";
        EXPECT_EQ(header[4] & 0xFF, c.type) << c.file;
        // The test reads word 2 as the width, word 1 as the height and word 5 as the pixel data
        // length.
        const uint32_t width = header[2], height = header[1];
        // x & (x - 1) is zero only for a power of two, and the width && height check rules out
        // zero.
        EXPECT_TRUE(width && height && !(width & (width - 1)) && !(height & (height - 1))) << c.file;
        if (c.width) {
            EXPECT_EQ(width, c.width) << c.file;
            EXPECT_EQ(height, c.height) << c.file;
        } else if (sheetWidth) {
            EXPECT_GT(width, sheetWidth) << "the -hd sheet is the larger";
        } else {
            sheetWidth = width;
        }
        EXPECT_EQ(header[5], pixels.size()) << c.file << ": data length";
        // Type 0x12 files are checked at 4 bytes per pixel; the 4444 sheets at 2.
        EXPECT_EQ(pixels.size(), size_t(width) * height * (c.type == 0x12 ? 4 : 2)) << c.file;
        if (c.type == 0x12) {
            // The spot's centre: half-transparent red, its colour multiplied by its alpha.
            const uint8_t* centre = &pixels[(size_t(c.height / 2) * c.width + c.width / 2) * 4];
            // Premultiplied full red makes the red byte equal to alpha, within 2 for rounding. The
            // alpha must also fall in the middle range.
            EXPECT_NEAR(centre[0], centre[3], 2) << c.file;
            EXPECT_GT(centre[3], 64) << c.file;
            EXPECT_LT(centre[3], 192) << c.file;
        }
    }
    platform::PlistValue plist;
    ASSERT_TRUE(platform::Plist::readFile(dir + "/s-hd.plist", plist));
    EXPECT_EQ(plist.get("metadata").getString("textureFileName"), "s-hd.pvr.ccz");

    // A PVR image whose width is not a power of two must be refused with a message saying so.
    EXPECT_FALSE(generate("pvrodd", "image wide.pvr.ccz 30x16 spot\n", dir, error));
    EXPECT_NE(error.find("power-of-two"), std::string::npos) << error;
}

// Red of each band of 4 rows (the dither's period), as 0..255, from a PVR of `bits` red bits at the top.
std::vector<double> redOfRowBands(const std::vector<uint8_t>& pixels, uint32_t width, uint32_t height, int bits) {
    std::vector<double> bands;
    // top is the largest value of the red field: 31 for 5 bits, 15 for 4.
    const int bytes = bits == 8 ? 4 : 2, top = (1 << bits) - 1;
    for (uint32_t y0 = 0; y0 + 4 <= height; y0 += 4) {
        double sum = 0;
        for (uint32_t y = y0; y < y0 + 4; ++y)
            for (uint32_t x = 0; x < width; ++x) {
                const uint8_t* p = &pixels[(size_t(y) * width + x) * bytes];
                // In 16-bit pixels the little-endian word's top bits are red, scaled to 0..255.
                // For 565, word 0x8000 gives 16, which scales to 16 × 255 / 31 ≈ 131.6.
                sum += bits == 8 ? p[0] : double(((p[0] | (p[1] << 8)) >> (16 - bits)) & top) * 255.0 / top;
            }
        // Each band's mean red is taken over 4 rows times the full width.
        bands.push_back(sum / (4.0 * width));
    }
    return bands;
}

// The 16-bit forms: their PVR type and masks, and with dither=1 a smooth gradient stays within a
// fraction of a step of its 32-bit original on every band of rows, where plain rounding down bands
// a whole step off it. RGB565 keeps no alpha, so a see-through picture is refused rather than
// written wrong.
TEST(PvrTextures, SixteenBitFormsWithOrderedDitherKeepGradientsWithoutBands) {
    struct Case {
        const char* pixels;
        uint32_t type, red, green, blue, alpha;
        int redBits;
    };
    const std::string gradient = " 64x128 background top=#000000 bottom=#ffffff tile=128";
    // Each case gives the expected type, the four channel masks in header words 7 to 10, and the
    // red field's bit count. RGB565 has an alpha mask of 0.
    for (const Case& c : {Case{"565", 0x13, 0xF800, 0x07E0, 0x001F, 0, 5}, {"5551", 0x11, 0xF800, 0x07C0, 0x003E, 1, 5},
                          {"4444", 0x10, 0xF000, 0x0F00, 0x00F0, 0x000F, 4}}) {
        // Three copies of one vertical black-to-white gradient: a default-format reference, a
        // dithered one and an undithered one. The -hd versions are compared.
        const std::string manifest = "image wide.pvr.ccz" + gradient + "\nimage dithered.pvr.ccz" + gradient +
                                     " dither=1 pixels=" + c.pixels + "\nimage plain.pvr.ccz" + gradient +
                                     " pixels=" + c.pixels + "\n";
        std::string dir, error;
        ASSERT_TRUE(generate(std::string("pvr16-") + c.pixels, manifest, dir, error)) << error;
        std::vector<double> bands[3];
        for (int file = 0; file < 3; ++file) {
            const char* name[] = {"/wide-hd.pvr.ccz", "/dithered-hd.pvr.ccz", "/plain-hd.pvr.ccz"};
            std::vector<uint32_t> header;
            std::vector<uint8_t> pixels;
            ASSERT_TRUE(readPvrCcz(dir + name[file], header, pixels));
            const uint32_t width = header[2], height = header[1];
            if (file > 0) {
                EXPECT_EQ(header[4] & 0xFF, c.type) << c.pixels;
                // Word 6 must say 16 bits per pixel for both 16-bit copies.
                EXPECT_EQ(header[6], 16u) << c.pixels;
                EXPECT_EQ(header[7], c.red) << c.pixels;
                EXPECT_EQ(header[8], c.green) << c.pixels;
                EXPECT_EQ(header[9], c.blue) << c.pixels;
                EXPECT_EQ(header[10], c.alpha) << c.pixels;
                ASSERT_EQ(pixels.size(), size_t(width) * height * 2);
            }
            bands[file] = redOfRowBands(pixels, width, height, file == 0 ? 8 : c.redBits);
        }
        // One step of the red field on the 0..255 scale: 255/31 ≈ 8.2 for 5 bits, or 17 for 4
        // bits.
        const double step = 255.0 / ((1 << c.redBits) - 1);
        double dithered = 0, plain = 0;
        for (size_t i = 0; i < bands[0].size(); ++i) {
            dithered = std::max(dithered, std::abs(bands[1][i] - bands[0][i]));
            plain = std::max(plain, std::abs(bands[2][i] - bands[0][i]));
        }
        // The dithered copy must stay within a quarter step of the reference on every band. The
        // plain copy must stray more than half a step on at least one.
        EXPECT_LT(dithered, step / 4) << c.pixels << ": no band of rows strays far from the original";
        EXPECT_GT(plain, step / 2) << c.pixels << ": without the dither the rows band";
    }
    std::string dir, error;
    // An image with transparency cannot be stored as 565, so generation must fail with that
    // message.
    EXPECT_FALSE(generate("pvr565alpha", "image a.pvr.ccz 16x16 spot color=#ff0000 pixels=565\n", dir, error));
    EXPECT_NE(error.find("RGB565 keeps no alpha"), std::string::npos) << error;
}

// A tall page whose frames end high up is stored only down to a transparent row below them, a
// multiple of 8 rows; a PNG page of the same frames keeps its power-of-two height.
TEST(PvrTextures, ATallSheetPageIsCutBelowItsLastFrame) {
    const std::string frames = "frame tall.png 40x300 panel fill=#336699\nframe dot.png 8x8 spot\n";
    std::string dir, error;
    ASSERT_TRUE(generate("pvrtall", "sheet s format=3 texture=pvr.ccz pixels=4444\n" + frames, dir, error)) << error;
    for (int scale : {1, 2}) {
        const std::string base = dir + (scale == 2 ? "/s-hd" : "/s");
        std::vector<uint32_t> header;
        std::vector<uint8_t> pixels;
        ASSERT_TRUE(readPvrCcz(base + ".pvr.ccz", header, pixels));
        const uint32_t width = header[2], height = header[1];
        // The 300-point frame ends at row 300 (600 at -hd). The page is cut at the next multiple
        // of 8 with a row to spare: 304, or 608.
        EXPECT_EQ(height, scale == 2 ? 608u : 304u) << "scale " << scale;
        EXPECT_EQ(height % 8, 0u);
        EXPECT_EQ(pixels.size(), size_t(width) * height * 2);
        platform::PlistValue plist;
        ASSERT_TRUE(platform::Plist::readFile(base + ".plist", plist));
        // The plist must report the cut page size, not a power-of-two height.
        EXPECT_EQ(plist.get("metadata").getString("size"),
                  "{" + std::to_string(width) + "," + std::to_string(height) + "}");
        const Rect r = frameRect(3, plist.get("frames").get("tall.png"));
        EXPECT_EQ(r.h, 300 * scale);
        ASSERT_LT(uint32_t(r.y + r.h), height) << "a row is left below the frame";
        // That row and the ones below it are transparent: nothing bleeds in when sampled.
        for (uint32_t y = uint32_t(r.y + r.h); y < height; ++y)
            for (uint32_t x = 0; x < width; ++x)
                ASSERT_EQ(pixels[(size_t(y) * width + x) * 2] & 0x0F, 0) << "row " << y << " column " << x;
    }
    ASSERT_TRUE(generate("pngtall", "sheet s format=3\n" + frames, dir, error)) << error;
    Image texture;
    ASSERT_TRUE(Image::readPng(dir + "/s.png", texture));
    // The same frames in a PNG page keep the power-of-two height of 512.
    EXPECT_EQ(texture.height(), 512);
}

TEST(VexmoraBundle, GeneratesEveryListedFileWithItsData) {
    Manifest manifest;
    std::string error;
    ASSERT_TRUE(loadManifest(kVexmoraResources + "/bundle.manifest", manifest, error)) << error;
    BundleOptions options;
    options.manifestPath = kVexmoraResources + "/bundle.manifest";
    options.resourceDir = kVexmoraResources;
    // This run uses the game's real resource folder and manifest instead of a written test
    // manifest.
    options.outputDir = freshDir("vexmora");
    // The contact sheet is kept in the build tree for looking at the art.
    options.contactSheet = std::string(TEST_BINARY_DIR) + "/vexmora-contact-sheet.png";
    ASSERT_TRUE(generateBundle(options, error)) << error;

    uintmax_t total = 0;
    for (const std::string& file : manifest.outputs()) {
        fs::path path = fs::path(options.outputDir) / file;
        ASSERT_TRUE(fs::exists(path)) << file;
        EXPECT_GT(fs::file_size(path), 0u) << file;
        total += fs::file_size(path);
    }
    // Every output listed by the manifest must exist and be non-empty, and together they must stay
    // under 20 MiB.
    EXPECT_LT(total, 20u * 1024 * 1024);
    EXPECT_TRUE(fs::exists(options.contactSheet));

    // Names the game looks up by name.
    for (const char* file : {"VX_LaunchSheet.plist", "VX_GameSheet.plist", "VX_GameSheet2.plist",
                             "particleImgSheet.plist", "goldFont.fnt", "chatFont.fnt", "vx1Font.fnt", "bigFont.fnt",
                             "VXMusic.ogg", "vxStar.caf", "showTutorial.caf", "click05.caf", "click08.caf",
                             "getAch001.caf", "starFall.plist", "starEffect01.plist", "fps_images.png",
                             "sliderBar.png", "pointsBar.png", "settings.plist", "AchievementsDesc.plist"})
        EXPECT_TRUE(fs::exists(fs::path(options.outputDir) / file)) << file;

    platform::PlistValue achievements;
    ASSERT_TRUE(platform::Plist::readFile(options.outputDir + "/AchievementsDesc.plist", achievements));
    // There must be 65 achievements. Each must have every text field set and an identifier
    // matching its own key.
    EXPECT_EQ(achievements.size(), 65u);
    std::set<std::string> icons;
    for (size_t i = 0; i < achievements.size(); ++i) {
        const platform::PlistValue& a = achievements.at(i);
        for (const char* key : {"order", "title", "achievedDescription", "unachievedDescription", "icon", "identifier"})
            EXPECT_FALSE(a.getString(key).empty()) << achievements.keyAt(i) << " " << key;
        EXPECT_EQ(a.getString("identifier"), achievements.keyAt(i));
        icons.insert(a.getString("icon"));
    }
    platform::PlistValue sheet2;
    ASSERT_TRUE(platform::Plist::readFile(options.outputDir + "/VX_GameSheet2.plist", sheet2));
    // Every achievement icon must be a frame in the second game sheet.
    for (const std::string& icon : icons) EXPECT_TRUE(sheet2.get("frames").contains(icon)) << icon;

    platform::PlistValue settings;
    ASSERT_TRUE(platform::Plist::readFile(options.outputDir + "/settings.plist", settings));
    EXPECT_EQ(settings.getString("saveKey").size(), 32u);
    EXPECT_EQ(settings.getString("serverHost").rfind("https://", 0), 0u);

    // Images the game wraps with GL_REPEAT keep power-of-two sides.
    for (const char* file : {"sliderBar.png", "sliderBar-hd.png", "pointsBar.png", "pointsBar-hd.png"}) {
        Image image;
        ASSERT_TRUE(Image::readPng(options.outputDir + "/" + file, image)) << file;
        EXPECT_EQ(image.width() & (image.width() - 1), 0) << file;
        EXPECT_EQ(image.height() & (image.height() - 1), 0) << file;
    }
    Image fps;
    ASSERT_TRUE(Image::readPng(options.outputDir + "/fps_images.png", fps));
    // The frame-rate digit image is 12 columns of 12 pixels by 32 pixels high.
    EXPECT_EQ(fps.width(), 12 * 12);
    EXPECT_EQ(fps.height(), 32);

    platform::PlistValue particle;
    ASSERT_TRUE(platform::Plist::readFile(options.outputDir + "/starEffect01.plist", particle));
    EXPECT_GT(particle.getInt("maxParticles"), 0);
    EXPECT_EQ(particle.getString("textureImageData").rfind("H4sI", 0), 0u);  // base64 of the gzip magic
}
