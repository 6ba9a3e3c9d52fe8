#pragma once
// Packing frames into one texture and describing them as a sprite-sheet property list.
#include <string>
#include <vector>

#include "platform/PlistValue.h"
#include "tools/bundlegen/Manifest.h"

namespace bundlegen {

struct PackedRect {
    int x = 0, y = 0, width = 0, height = 0;
};

struct Packing {
    int width = 0, height = 0;  // power-of-two texture size
    int usedHeight = 0;  // rows down to the last frame and its padding
    std::vector<PackedRect> rects;  // in the order of the sizes given
};

// Shelf packing (or a skyline packing where that ends higher up) with `padding` pixels between
// rectangles into the smallest power-of-two texture found (at most maxSide on a side); false when
// they do not fit.
bool packRects(const std::vector<PackedRect>& sizes, int padding, int maxSide, Packing& out);

// Rows worth storing of a packed page: a tall page whose lower part is empty keeps only its used rows
// (with the padding row below the last frame, rounded up to 8); other pages keep their full height.
int storedSheetHeight(const Packing& packing);

// The sheet's property list in its format; textureFile is the page's file name.
platform::PlistValue sheetPlist(const SheetSpec& sheet, const Packing& packing, const std::string& textureFile);

}  // namespace bundlegen
