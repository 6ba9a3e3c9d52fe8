#include "tools/bundlegen/SpriteSheet.h"

#include <algorithm>
#include <numeric>

namespace bundlegen {

namespace {

using platform::PlistValue;

std::string num(int v) { return std::to_string(v); }
std::string rectText(const PackedRect& r) {
    return "{{" + num(r.x) + "," + num(r.y) + "},{" + num(r.width) + "," + num(r.height) + "}}";
}
std::string sizeText(int w, int h) { return "{" + num(w) + "," + num(h) + "}"; }

bool shelfPack(const std::vector<PackedRect>& sizes, const std::vector<size_t>& order, int width, int padding,
               std::vector<PackedRect>& placed, int& usedHeight) {
    placed.assign(sizes.size(), PackedRect{});
    int x = padding, y = padding, shelf = 0;
    for (size_t i : order) {
        const PackedRect& s = sizes[i];
        if (s.width + 2 * padding > width) return false;
        if (x + s.width + padding > width) {
            x = padding;
            y += shelf + padding;
            shelf = 0;
        }
        placed[i] = PackedRect{x, y, s.width, s.height};
        x += s.width + padding;
        shelf = std::max(shelf, s.height);
    }
    usedHeight = y + shelf + padding;
    return true;
}

int nextPowerOfTwo(int v) {
    int p = 1;
    while (p < v) p <<= 1;
    return p;
}

PlistValue frameEntry(int format, const FrameSpec& spec, const PackedRect& r) {
    PlistValue f = PlistValue::dict();
    switch (format) {
    case 0:
        f.set("x", PlistValue::string(num(r.x)));
        f.set("y", PlistValue::string(num(r.y)));
        f.set("width", PlistValue::string(num(r.width)));
        f.set("height", PlistValue::string(num(r.height)));
        f.set("offsetX", PlistValue::string("0"));
        f.set("offsetY", PlistValue::string("0"));
        f.set("originalWidth", PlistValue::string(num(r.width)));
        f.set("originalHeight", PlistValue::string(num(r.height)));
        break;
    case 1:
    case 2:
        f.set("frame", PlistValue::string(rectText(r)));
        f.set("offset", PlistValue::string("{0,0}"));
        if (format == 2) f.set("rotated", PlistValue::boolean(false));
        f.set("sourceSize", PlistValue::string(sizeText(r.width, r.height)));
        break;
    default: {
        PlistValue aliases = PlistValue::array();
        if (spec.params.has("alias")) aliases.push(PlistValue::string(spec.params.text("alias")));
        f.set("aliases", aliases);
        f.set("spriteOffset", PlistValue::string("{0,0}"));
        f.set("spriteSize", PlistValue::string(sizeText(r.width, r.height)));
        f.set("spriteSourceSize", PlistValue::string(sizeText(r.width, r.height)));
        f.set("textureRect", PlistValue::string(rectText(r)));
        f.set("textureRotated", PlistValue::boolean(false));
        break;
    }
    }
    return f;
}

}  // namespace

bool packRects(const std::vector<PackedRect>& sizes, int padding, int maxSide, Packing& out) {
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return sizes[a].height != sizes[b].height ? sizes[a].height > sizes[b].height : sizes[a].width > sizes[b].width;
    });
    long best = -1;
    for (int width = 64; width <= maxSide; width <<= 1) {
        std::vector<PackedRect> placed;
        int used = 0;
        if (!shelfPack(sizes, order, width, padding, placed, used)) continue;
        int height = nextPowerOfTwo(std::max(used, 1));
        if (height > maxSide) continue;
        long area = long(width) * height;
        // Prefer the smaller area, then the squarer texture.
        if (best < 0 || area < best || (area == best && std::abs(width - height) < std::abs(out.width - out.height))) {
            best = area;
            out.width = width;
            out.height = height;
            out.usedHeight = used;
            out.rects = placed;
        }
    }
    return best >= 0;
}

int storedSheetHeight(const Packing& packing) {
    constexpr int kMinTrimmedHeight = 256;
    constexpr int kRowMultiple = 8;
    const int kept = (packing.usedHeight + kRowMultiple - 1) / kRowMultiple * kRowMultiple;
    // A page of an odd height is worth it only when it saves a good part of the memory.
    if (packing.height < kMinTrimmedHeight || kept <= 0 || kept > packing.height - packing.height / 8)
        return packing.height;
    return kept;
}

PlistValue sheetPlist(const SheetSpec& sheet, const Packing& packing, const std::string& textureFile) {
    PlistValue root = PlistValue::dict();
    PlistValue frames = PlistValue::dict();
    for (size_t i = 0; i < sheet.frames.size(); ++i)
        frames.set(sheet.frames[i].name, frameEntry(sheet.format, sheet.frames[i], packing.rects[i]));
    root.set("frames", frames);
    // Format 0 sheets carry no metadata: the loader takes the texture from the sheet's own name.
    if (sheet.format != 0) {
        PlistValue meta = PlistValue::dict();
        meta.set("format", PlistValue::integer(sheet.format));
        meta.set("realTextureFileName", PlistValue::string(textureFile));
        meta.set("size", PlistValue::string(sizeText(packing.width, packing.height)));
        meta.set("textureFileName", PlistValue::string(textureFile));
        root.set("metadata", meta);
    }
    return root;
}

}  // namespace bundlegen
