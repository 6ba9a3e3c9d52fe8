/*
 * generateBundle loads a manifest, creates the output folder, and writes each kind of entry in a
 * fixed order: sprite sheets, single images, bitmap fonts, sounds, particle plists, settings
 * plists, copied resources, and last an optional contact sheet. Sheets, images and fonts are each
 * produced at scale 1 and again at scale 2 under an "-hd" name. All drawing goes through one
 * FrameArt, which supplies the font faces. Only the scale-1 pictures are collected for the contact
 * sheet, and only when a path for it is given. The first failure returns with error set.
 */
#include "tools/bundlegen/BundleGenerator.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/Plist.h"
#include "tools/bundlegen/BitmapFont.h"
#include "tools/bundlegen/FrameArt.h"
#include "tools/bundlegen/Painter.h"
#include "tools/bundlegen/ParticleFile.h"
#include "tools/bundlegen/PvrFile.h"
#include "tools/bundlegen/SoundSynth.h"
#include "tools/bundlegen/SpriteSheet.h"

namespace bundlegen {

namespace fs = std::filesystem;

namespace {

// Whoever runs the game reads the bundle, so its files are not private to the user who built it.
constexpr mode_t kBundleFileMode = 0644;

// The && skips chmod when the write fails; a failed chmod after a good write also reports false.
bool writePlist(const std::string& path, const platform::PlistValue& value) {
    // The writer keeps a replaced file's mode, and older builds left private plists behind.
    return platform::Plist::writeFile(path, value, kBundleFileMode) && ::chmod(path.c_str(), kBundleFileMode) == 0;
}

// A drawn picture with its manifest name, kept only to build the contact sheet.
struct Labelled {
    std::string name;
    Image image;
};

bool writeSheet(const SheetSpec& sheet, int scale, const std::string& dir, FrameArt& art,
                std::vector<Labelled>* gallery, std::string& error) {
    // Each frame is drawn at the requested scale; on the first drawing failure, art.draw has
    // already filled error.
    std::vector<Image> images(sheet.frames.size());
    std::vector<PackedRect> sizes;
    for (size_t i = 0; i < sheet.frames.size(); ++i) {
        if (!art.draw(sheet.frames[i], scale, images[i], error)) return false;
        sizes.push_back(PackedRect{0, 0, images[i].width(), images[i].height()});
        if (gallery) gallery->push_back(Labelled{sheet.frames[i].name, images[i]});
    }
    Packing packing;
    // sizes[i] belongs to frame i, and packing.rects[i] is read below as where images[i] goes.
    if (!packRects(sizes, 2, 4096, packing)) {
        error = sheet.name + ": frames do not fit a 4096 texture";
        return false;
    }
    const bool pvr = sheet.textureExtension == ".pvr.ccz";
    // PNG pages are padded back to a power of two when loaded, so only PVR pages are cut.
    if (pvr) packing.height = storedSheetHeight(packing);
    Image texture(packing.width, packing.height);
    for (size_t i = 0; i < images.size(); ++i) texture.paste(images[i], packing.rects[i].x, packing.rects[i].y);
    // Sheets append "-hd" to the bare name at scale 2: sheet "enemies" gives "enemies-hd.pvr.ccz"
    // and "enemies-hd.plist"; scale 1 uses "enemies".
    std::string base = sheet.name + (scale == 2 ? "-hd" : "");
    const std::string textureFile = base + sheet.textureExtension;
    if (pvr) {
        if (!writePvrCcz(texture, sheet.pvrPixels, dir + "/" + textureFile, error, true, sheet.dither)) return false;
    } else if (!texture.writePng(dir + "/" + textureFile)) {
        error = "cannot write " + textureFile;
        return false;
    }
    // The plist is written after the texture and names textureFile, so it refers to the file just
    // written.
    if (!writePlist(dir + "/" + base + ".plist", sheetPlist(sheet, packing, textureFile))) {
        error = "cannot write " + base + ".plist";
        return false;
    }
    return true;
}

// Zero and negatives are rejected. For positive v, v & (v - 1) clears the lowest set bit and is
// zero only when one bit was set: 64 & 63 = 0, but 96 & 95 = 64.
bool isPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

bool writeImage(const FrameSpec& spec, int scale, const std::string& dir, FrameArt& art,
                std::vector<Labelled>* gallery, std::string& error) {
    Image image;
    if (!art.draw(spec, scale, image, error)) return false;
    // Images drawn with GL_REPEAT must keep power-of-two sides.
    if (spec.params.number("pot", 0) != 0 && !(isPowerOfTwo(image.width()) && isPowerOfTwo(image.height()))) {
        error = spec.name + ": marked pot but is " + std::to_string(image.width()) + "x" +
                std::to_string(image.height());
        return false;
    }
    // Single images get the suffix through withSuffix, unlike sheets, which append it to the bare
    // name.
    std::string name = scale == 2 ? withSuffix(spec.name, "-hd") : spec.name;
    const std::string pvrExtension = ".pvr.ccz";
    // A name longer than ".pvr.ccz" that ends with it selects PVR output; the pixel format comes
    // from "pixels", with "8888" as the default text.
    if (name.size() > pvrExtension.size() && name.compare(name.size() - pvrExtension.size(), pvrExtension.size(), pvrExtension) == 0) {
        PvrPixels pixels = PvrPixels::RGBA8888;
        parsePvrPixels(spec.params.text("pixels", "8888"), pixels);
        if (!writePvrCcz(image, pixels, dir + "/" + name, error, false, spec.params.number("dither", 0) != 0))
            return false;
    } else if (!image.writePng(dir + "/" + name)) {
        error = "cannot write " + name;
        return false;
    }
    // An image joins the gallery only after it was written successfully.
    if (gallery) gallery->push_back(Labelled{spec.name, image});
    return true;
}

bool writeSettings(const SettingsSpec& spec, const std::string& dir, std::string& error) {
    platform::PlistValue root = platform::PlistValue::dict();
    // Every param becomes one string entry in a single flat dictionary, with no nesting.
    for (const auto& [key, value] : spec.params.all()) root.set(key, platform::PlistValue::string(value));
    if (!writePlist(dir + "/" + spec.name, root)) {
        error = "cannot write " + spec.name;
        return false;
    }
    return true;
}

// Copied files land flat at the bundle's top, where the game looks them up by file name alone.
bool copyResource(const std::string& name, const BundleOptions& options, std::string& error) {
    // filename() drops folders from the manifest name, so "ui/logo.png" lands as "logo.png" at the
    // top of the output; an existing file there is overwritten.
    std::error_code ec;
    fs::copy_file(fs::path(options.resourceDir) / name, fs::path(options.outputDir) / fs::path(name).filename(),
                  fs::copy_options::overwrite_existing, ec);
    if (ec) {
        error = "cannot copy " + name + ": " + ec.message();
        return false;
    }
    return true;
}

// Every frame and image on a dark checkerboard with its name under it.
bool writeContactSheet(const std::vector<Labelled>& items, const std::string& path, FrameArt& art) {
    // Fixed layout: 8 columns of 176-pixel cells. Each row is as tall as its tallest picture,
    // capped at 330, plus 16 for the label and 12 of margin.
    const int columns = 8, cellW = 176, labelH = 16;
    std::vector<int> rowHeights;
    for (size_t i = 0; i < items.size(); i += columns) {
        int h = 0;
        for (size_t k = i; k < std::min(items.size(), i + columns); ++k)
            h = std::max(h, std::min(items[k].image.height(), 330));
        rowHeights.push_back(h + labelH + 12);
    }
    int total = 0;
    for (int h : rowHeights) total += h;
    // A height of at least 1 keeps the image valid when there are no items.
    Image sheet(columns * cellW, std::max(1, total));
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < sheet.width(); ++x) {
            // Alternating 8-pixel squares of two dark greys, tinted slightly blue.
            float v = ((x / 8 + y / 8) % 2) ? 0.16f : 0.2f;
            sheet.setPixel(x, y, Color{v, v, v + 0.03f, 1});
        }
    // When this face cannot be loaded, labels are skipped and the pictures are still written.
    TextRenderer* face = art.face("DejaVuSans.ttf");
    TextStyle labelStyle;
    labelStyle.fill = labelStyle.fill2 = Color{0.85f, 0.9f, 1, 1};
    int y = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        size_t row = i / columns;
        // At the start of each new row, y moves down by the height of the row above.
        if (i % columns == 0 && i > 0) y += rowHeights[row - 1];
        const Image& img = items[i].image;
        // Large art is shown halved so the sheet stays readable.
        Image shown = img;
        if (img.width() > cellW - 8 || img.height() > 330) {
            // f is the smallest whole factor that fits both the 168-pixel width and the 330
            // height, rounded up. A 400x200 picture gives max(3, 1) = 3 and is shown at 133x66 by
            // taking every third pixel.
            int f = std::max((img.width() + cellW - 9) / (cellW - 8), (img.height() + 329) / 330);
            shown = Image(img.width() / f, img.height() / f);
            for (int yy = 0; yy < shown.height(); ++yy)
                for (int xx = 0; xx < shown.width(); ++xx) shown.setPixel(xx, yy, img.pixel(xx * f, yy * f));
        }
        int x0 = int(i % columns) * cellW;
        // Centred horizontally in its cell, 4 pixels below the row's top.
        sheet.composite(shown, x0 + (cellW - shown.width()) / 2, y + 4);
        // The label is centred 4 pixels above the row's bottom band, at size 10, and may be at
        // most 6 pixels narrower than the cell.
        if (face)
            face->drawCentred(sheet, items[i].name, float(x0 + cellW / 2), float(y + rowHeights[row] - labelH / 2 - 4),
                              10, float(cellW - 6), labelStyle);
    }
    return sheet.writePng(path);
}

}  // namespace

bool generateBundle(const BundleOptions& options, std::string& error) {
    Manifest manifest;
    if (!loadManifest(options.manifestPath, manifest, error)) return false;
    std::error_code ec;
    fs::create_directories(options.outputDir, ec);
    if (ec) {
        error = "cannot create " + options.outputDir + ": " + ec.message();
        return false;
    }
    FrameArt art(options.fontDir);
    // The bold face is checked before anything is drawn, so a wrong font folder fails early.
    if (!art.face("DejaVuSans-Bold.ttf")) {
        error = "DejaVu fonts not found in " + options.fontDir;
        return false;
    }
    std::vector<Labelled> gallery;
    // keep is null when no contact sheet is wanted, so the writers collect nothing. Scale-2 calls
    // always get null, so each picture appears once.
    std::vector<Labelled>* keep = options.contactSheet.empty() ? nullptr : &gallery;
    const std::string& dir = options.outputDir;
    // For each sheet, scale 1 runs before scale 2, and || stops at the first failure.
    for (const SheetSpec& sheet : manifest.sheets)
        if (!writeSheet(sheet, 1, dir, art, keep, error) || !writeSheet(sheet, 2, dir, art, nullptr, error))
            return false;
    for (const FrameSpec& image : manifest.images)
        if (!writeImage(image, 1, dir, art, keep, error) || !writeImage(image, 2, dir, art, nullptr, error))
            return false;
    for (const FontSpec& font : manifest.fonts)
        if (!writeBitmapFont(font, 1, "", dir, art, error) || !writeBitmapFont(font, 2, "-hd", dir, art, error))
            return false;
    // A sound is written straight to its manifest name inside the output folder.
    for (const SoundSpec& sound : manifest.sounds)
        if (!writeSound(sound, dir + "/" + sound.name, error)) return false;
    for (const ParticleSpec& particle : manifest.particles) {
        platform::PlistValue plist;
        if (!particlePlist(particle, art, plist, error)) return false;
        if (!writePlist(dir + "/" + particle.name, plist)) {
            error = "cannot write " + particle.name;
            return false;
        }
    }
    for (const SettingsSpec& settings : manifest.settings)
        if (!writeSettings(settings, dir, error)) return false;
    for (const std::string& copy : manifest.copies)
        if (!copyResource(copy, options, error)) return false;
    // The contact sheet is written last, so it covers every sheet and image written above.
    if (keep && !writeContactSheet(gallery, options.contactSheet, art)) {
        error = "cannot write " + options.contactSheet;
        return false;
    }
    return true;
}

}  // namespace bundlegen
