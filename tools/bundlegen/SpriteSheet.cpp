/*
 * Places frame rectangles on a power-of-two texture and builds the property list that tells a
 * loader where each frame lies. packRects sorts the rectangles, tries each power-of-two width from
 * 64 upward, packs them in shelves and, where it ends higher up, a skyline packing in either of
 * two orders, and keeps the smallest-area result. storedSheetHeight then decides how many of the
 * page's rows are worth storing, and sheetPlist writes one frameEntry per frame in the sheet's
 * format, plus a metadata block for formats other than 0.
 */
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

// Rows left to right: a rectangle that would cross the right edge (with padding) starts a new
// shelf below the tallest rectangle of the current one. Fails only when one rectangle plus padding
// on both sides is wider than the page.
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
    // Includes the padding row below the last shelf.
    usedHeight = y + shelf + padding;
    return true;
}

// Skyline bottom-left: each rectangle goes where its top lands highest up, the leftmost such place on a
// tie; it fills the room a tall frame leaves beside a shelf, which shelves leave empty.
bool skylinePack(const std::vector<PackedRect>& sizes, const std::vector<size_t>& order, int width, int padding,
                 std::vector<PackedRect>& placed, int& usedHeight) {
    struct Segment {
        int x, width, y;  // y: the first free row above this stretch, padding included
    };
    // The skyline starts as one flat segment over the whole width at row 0; its segments tile [0,
    // width) from left to right.
    std::vector<Segment> skyline{{0, width, 0}};
    placed.assign(sizes.size(), PackedRect{});
    for (size_t i : order) {
        // Each rectangle reserves its size plus padding and is drawn padding pixels in from the
        // block's corner, so neighbouring frames end up exactly padding apart.
        const int w = sizes[i].width + padding, h = sizes[i].height + padding;
        int bestTop = -1, bestX = 0, bestY = 0;
        for (size_t first = 0; first < skyline.size(); ++first) {
            const int x = skyline[first].x;
            // Segments are ordered by x, so once one start is too far right every later one is
            // too; the extra padding keeps a margin at the right edge.
            if (x + w + padding > width) break;
            int y = 0, covered = 0;
            // y becomes the highest floor among the segments the rectangle would span, the row it
            // has to rest on.
            for (size_t k = first; k < skyline.size() && covered < w; ++k) {
                y = std::max(y, skyline[k].y);
                covered += skyline[k].width;
            }
            if (covered < w) break;
            // Strict < keeps the leftmost start when tops tie.
            if (bestTop < 0 || y + h < bestTop) bestTop = y + h, bestX = x, bestY = y;
        }
        if (bestTop < 0) return false;
        placed[i] = PackedRect{bestX + padding, bestY + padding, sizes[i].width, sizes[i].height};
        // Rebuilds the skyline: segments wholly left or right of the new block stay, overlapped
        // ones are cut to their uncovered ends, and the block's segment at bestTop goes in where
        // it starts. Example: width 64, padding 2, a 10x20 frame reserves 12x22 at x 0, is placed
        // at (2,2), and {0,64,0} becomes {0,12,22} and {12,52,0}.
        std::vector<Segment> next;
        next.reserve(skyline.size() + 2);
        bool added = false;
        for (const Segment& s : skyline) {
            const int end = s.x + s.width;
            if (end <= bestX || s.x >= bestX + w) {
                if (s.x >= bestX + w && !added) next.push_back({bestX, w, bestTop}), added = true;
                next.push_back(s);
                continue;
            }
            if (s.x < bestX) next.push_back({s.x, bestX - s.x, s.y});
            if (!added) next.push_back({bestX, w, bestTop}), added = true;
            if (end > bestX + w) next.push_back({bestX + w, end - bestX - w, s.y});
        }
        if (!added) next.push_back({bestX, w, bestTop});
        skyline.swap(next);
    }
    // Highest floor plus the bottom padding; in the example above 22 + 2 = 24, the same as one
    // shelf gives.
    usedHeight = padding;
    for (const Segment& s : skyline) usedHeight = std::max(usedHeight, s.y + padding);
    return true;
}

int nextPowerOfTwo(int v) {
    int p = 1;
    while (p < v) p <<= 1;
    return p;
}

// Frames are stored unrotated and untrimmed, so each format reports a zero offset and a source
// size equal to the packed size. Format 0 writes plain number strings, formats 1 and 2 the brace
// rectangle strings (2 adds the rotated flag), and any other format the alias layout.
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
    // Tallest first, wider first among equal heights; the stable sort keeps the given order for
    // identical sizes.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return sizes[a].height != sizes[b].height ? sizes[a].height > sizes[b].height : sizes[a].width > sizes[b].width;
    });
    std::vector<size_t> largestFirst = order;
    // Second order by area, sorted from the first so that equal areas keep the height order; the
    // long products keep large areas from overflowing int.
    std::stable_sort(largestFirst.begin(), largestFirst.end(), [&](size_t a, size_t b) {
        return long(sizes[a].width) * sizes[a].height > long(sizes[b].width) * sizes[b].height;
    });
    long best = -1;
    // Widths 64, 128 and so on up to maxSide; a maxSide under 64 tries none, and the packing
    // fails.
    for (int width = 64; width <= maxSide; width <<= 1) {
        std::vector<PackedRect> placed;
        int used = 0;
        // A width where shelves fail is skipped without trying the skyline.
        if (!shelfPack(sizes, order, width, padding, placed, used)) continue;
        // Shelves unless a skyline packing ends higher up: the stored page is cut below its last frame.
        for (const std::vector<size_t>* skylineOrder : {&order, &largestFirst}) {
            std::vector<PackedRect> tighter;
            int tighterUsed = 0;
            if (skylinePack(sizes, *skylineOrder, width, padding, tighter, tighterUsed) && tighterUsed < used) {
                placed.swap(tighter);
                used = tighterUsed;
            }
        }
        // For example, 130 used rows need a 256-row page.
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
    // Used rows rounded up to a multiple of 8, the height writePvrCcz accepts for trimmed pages.
    const int kept = (packing.usedHeight + kRowMultiple - 1) / kRowMultiple * kRowMultiple;
    // A page of an odd height is worth it only when it saves a good part of the memory.
    if (packing.height < kMinTrimmedHeight || kept <= 0 || kept > packing.height - packing.height / 8)
        return packing.height;
    return kept;
}

PlistValue sheetPlist(const SheetSpec& sheet, const Packing& packing, const std::string& textureFile) {
    PlistValue root = PlistValue::dict();
    PlistValue frames = PlistValue::dict();
    // packing.rects must follow sheet.frames' order, which means it was packed from the frames'
    // sizes in that order.
    for (size_t i = 0; i < sheet.frames.size(); ++i)
        frames.set(sheet.frames[i].name, frameEntry(sheet.format, sheet.frames[i], packing.rects[i]));
    root.set("frames", frames);
    // Format 0 sheets carry no metadata: the loader takes the texture from the sheet's own name.
    if (sheet.format != 0) {
        PlistValue meta = PlistValue::dict();
        meta.set("format", PlistValue::integer(sheet.format));
        meta.set("realTextureFileName", PlistValue::string(textureFile));
        // The full power-of-two size from the packing, even when the stored page is trimmed.
        meta.set("size", PlistValue::string(sizeText(packing.width, packing.height)));
        meta.set("textureFileName", PlistValue::string(textureFile));
        root.set("metadata", meta);
    }
    return root;
}

}  // namespace bundlegen
